"use strict";
// The notices a person sees in the browser: the main window sent to the tray
// and the finish tip of a batch that ends there (its counts, its chime and
// its links), the wheel over a long local list, and the in-place editor of
// a local song's title.

const test = require("node:test");
const assert = require("node:assert");
const path = require("node:path");
const { Session, CHARGE_ON, MUSIC, request, waitFor, addSongs, readTag } = require("./fixture");

const finished = (session, song) => session.host.printed().includes(`[已下载] ${song}: finished`);
const shown = (session, cls) => session.layout().then((layout) => layout.windows.some((w) => w.cls === cls));

// The sounds the page played, kept instead of played.
const RECORD_SOUNDS = () => {
  window.playedSounds = [];
  HTMLMediaElement.prototype.play = function () {
    window.playedSounds.push(this.src);
    return Promise.resolve();
  };
};

async function downloadFromCatalogue(session, rid) {
  await session.page.locator(`#catalogue li[data-rid="${rid}"] button.song`).click();
  await session.waitForWindow("DownSingleSongDialog");
  const frame = session.page.frameLocator('.jx-window[data-cls="DownSingleSongDialog"] iframe');
  await frame.locator("#download-pc").click({ timeout: 10000 });
  await waitFor("the dialog to close", async () => !(await shown(session, "DownSingleSongDialog")));
}

test("the finish tip of a batch that ends in the tray", async (t) => {
  const session = await Session.open({ settings: [CHARGE_ON], initScript: RECORD_SOUNDS });
  t.after(() => session.close());
  const { page } = session;
  const trayIcon = page.locator("#tray-icon");
  await waitFor("the demo tasks", () => finished(session, "平凡之路 - 朴树 (music_1003)"), 30000);
  assert.strictEqual(await shown(session, "FinishTipDialog"), false, "no tip while the window is on screen");

  await t.test("the main window goes to the tray and its icon shows instead", async () => {
    await page.locator('#catalogue [data-op="tray"]').click();
    await trayIcon.waitFor({ state: "visible", timeout: 10000 });
    await page.locator('.jx-window[data-cls="JxMainFrame"]').waitFor({ state: "detached", timeout: 10000 });
    assert.deepStrictEqual(await session.windowMode(), { mode: 4, shown: false });
    await page.reload();
    await trayIcon.waitFor({ state: "visible", timeout: 10000 });
    assert.strictEqual(await page.locator('.jx-window[data-cls="JxMainFrame"]').count(), 0,
      "a reloaded tab is told the window is in the tray");
  });

  await t.test("a download that ends there opens the tip with its counts and chime", async () => {
    await downloadFromCatalogue(session, "music_1011");
    const tip = await session.waitForWindow("FinishTipDialog");
    assert.ok(finished(session, "Short - Tiny Band (music_1011)"));
    const said = await session.texts("FinishTipDialog");
    assert.ok(said.includes("1个下载任务已完成，其中："), said.join("|"));
    assert.ok(said.some((text) => /^成功1个，用时\d+秒$/.test(text)), said.join("|"));
    // At the bottom right of the work area, above the tray's strip.
    const bar = await page.locator("#tray-bar").boundingBox();
    assert.deepStrictEqual([tip.x + tip.w, tip.y + tip.h], [page.viewportSize().width, bar.y]);
    assert.ok(tip.topmost);

    const sounds = await waitFor("the chime", () => page.evaluate(() => window.playedSounds.length && window.playedSounds));
    assert.strictEqual(sounds.length, 1);
    const sound = new URL(sounds[0]);
    assert.strictEqual(sound.pathname, "/res/jxfinish.wav");
    const served = await request(session.host.port, sound.pathname);
    assert.strictEqual(served.status, 200);
    assert.strictEqual(served.headers["content-type"], "audio/wav");
    await session.screenshot("finish-tip");
  });

  await t.test("the close button closes the tip and the window stays in the tray", async () => {
    await session.click("button_Close");
    await waitFor("the tip to close", async () => !(await shown(session, "FinishTipDialog")));
    assert.strictEqual((await session.windowMode()).mode, 4);
    assert.ok(await trayIcon.isVisible());
  });

  await t.test("打开目录 shows the download folder and closes the tip", async () => {
    await downloadFromCatalogue(session, "music_1009");
    await session.waitForWindow("FinishTipDialog");
    await session.click("label_opendir");
    await page.locator(".jx-notice", { hasText: `打开文件夹: ${session.host.data}` }).waitFor({ timeout: 10000 });
    await waitFor("the tip to close", async () => !(await shown(session, "FinishTipDialog")));
    assert.strictEqual((await session.windowMode()).mode, 4, "the window stays in the tray");
  });

  await t.test("查看任务 brings the main window back on the downloaded list", async () => {
    await downloadFromCatalogue(session, "music_1004");
    await session.waitForWindow("FinishTipDialog");
    await session.click("label_veiwtast");
    await session.waitForWindow("JxMainFrame");
    await trayIcon.waitFor({ state: "hidden", timeout: 10000 });
    assert.deepStrictEqual(await session.windowMode(), { mode: 0, shown: true });
    await waitFor("the tip to close", async () => !(await shown(session, "FinishTipDialog")));
    await waitFor("the downloaded list with the song", async () =>
      (await session.controlRect("recentdownedpanel")) &&
      (await session.texts("JxMainFrame")).some((text) => text.includes("月亮代表我的心")));
  });

  await t.test("the tray icon brings the main window back", async () => {
    await page.locator('#catalogue [data-op="tray"]').click();
    await trayIcon.waitFor({ state: "visible", timeout: 10000 });
    await trayIcon.click();
    await session.waitForWindow("JxMainFrame");
    await trayIcon.waitFor({ state: "hidden", timeout: 10000 });
    assert.deepStrictEqual(await session.windowMode(), { mode: 0, shown: true });
    assert.ok(await page.locator('#catalogue [data-op="tray"]').isVisible());
  });
});

// Enough songs that the local list does not fit the window.
const MORE = Array.from({ length: 40 }, (_, i) => [`extra${i}.mp3`, `第${i + 1}首`, "多歌乐队"]);

test("the local list scrolls with the wheel and edits a title in place", async (t) => {
  const session = await Session.open();
  t.after(() => session.close());
  const { page } = session;
  addSongs(session.host.music, MORE);
  await waitFor("the demo tasks", () => /\[已下载\] .*music_1003\): finished/.test(session.host.printed()), 30000);
  await session.click("btn_LocalMusic");
  await session.click("button_autoscan");
  await session.waitForWindow("RecoTipDialog");
  await session.click("button_cancel");
  await waitFor("every song listed", async () =>
    (await session.host.query("scroll", { name: "localmusicList" }))?.rows === MUSIC.length + MORE.length);

  await t.test("the wheel scrolls the list and stops at its ends", async () => {
    const list = await session.controlRect("localmusicList");
    const scroll = () => session.host.query("scroll", { name: "localmusicList" });
    assert.strictEqual((await scroll()).pos, 0);
    await page.mouse.move(list.x + list.w / 2, list.y + list.h / 2);
    await page.mouse.wheel(0, 120);
    const down = await waitFor("the list scrolled", async () => ((await scroll()).pos > 0 ? scroll() : null));
    assert.strictEqual(down.pos, 120);
    for (let i = 0; i < 20; ++i) await page.mouse.wheel(0, 400);
    const bottom = await waitFor("the end", async () => {
      const first = (await scroll()).pos;
      await new Promise((resolve) => setTimeout(resolve, 200));
      return first === (await scroll()).pos && first > 120 ? first : null;
    });
    await waitFor("the last song drawn", async () => (await session.drawnTexts("JxMainFrame", /^第40首/)).length > 0);
    await page.mouse.wheel(0, 400);
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.strictEqual((await scroll()).pos, bottom, "no further than the last row");
    for (let i = 0; i < 20; ++i) await page.mouse.wheel(0, -400);
    await waitFor("back at the top", async () => (await scroll()).pos === 0);
  });

  // 第2首 is the second row at the top of the list.
  const song = path.join(session.host.music, "extra1.mp3");
  async function openEditor(title) {
    const item = page.locator(".jx-menu .jx-item", { hasText: "编辑歌曲信息" });
    // The library may redraw the list after an edit; a menu opened on a row
    // that moved meanwhile is closed and the row looked up again.
    await waitFor(`the menu of ${title}`, async () => {
      const [row] = await session.drawnTexts("JxMainFrame", new RegExp(`^${title}\\.mp3$`));
      if (!row) return false;
      // A right press selects the row too; a left one on a selected row's
      // title would open its editor a moment later.
      await session.clickAt(row.x + 4, row.y, { button: "right", what: title });
      if (await item.waitFor({ timeout: 3000 }).then(() => true, () => false)) return true;
      await page.keyboard.press("Escape");
      return false;
    });
    await item.click();
    const input = page.locator('.jx-input[data-kind="cell"]');
    await input.waitFor({ state: "visible", timeout: 10000 });
    assert.strictEqual(await input.inputValue(), title);
    return input;
  }

  await t.test("编辑歌曲信息 opens a text box on the title; Enter keeps the new one", async () => {
    const input = await openEditor("第2首");
    await input.fill("月光曲");
    await page.keyboard.press("Enter");
    await input.waitFor({ state: "detached", timeout: 10000 });
    await waitFor("the row renamed", async () => (await session.drawnTexts("JxMainFrame", /^月光曲\.mp3$/)).length);
    assert.strictEqual(readTag(song, "title"), "月光曲");
  });

  await t.test("Escape drops the edit", async () => {
    const input = await openEditor("月光曲");
    await input.fill("不要这个");
    await page.keyboard.press("Escape");
    await input.waitFor({ state: "detached", timeout: 10000 });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.ok((await session.drawnTexts("JxMainFrame", /^月光曲\.mp3$/)).length, "the row keeps its title");
    assert.strictEqual((await session.drawnTexts("JxMainFrame", /^不要这个/)).length, 0);
    assert.strictEqual(readTag(song, "title"), "月光曲");
  });
});

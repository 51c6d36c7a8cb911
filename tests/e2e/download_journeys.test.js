"use strict";
// Downloads as a person asks for them on the host's catalogue page: one song
// and several songs through the host's web-page dialogs, to "已下载" with
// their files on disk.

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { Session, CHARGE_ON, waitFor } = require("./fixture");

// The files under the host's data folder (its HOME, where downloads go).
function filesUnder(folder) {
  return fs.readdirSync(folder, { recursive: true }).map(String)
    .filter((file) => fs.statSync(path.join(folder, file)).isFile());
}
const downloaded = (session, name) => filesUnder(session.host.data).find((file) => path.basename(file) === name);
const finished = (session, song) => session.host.printed().includes(`[已下载] ${song}: finished`);

async function dialogFrame(session, cls) {
  await session.waitForWindow(cls);
  const frame = session.page.frameLocator(`.jx-window[data-cls="${cls}"] iframe`);
  await frame.locator("#download-pc").waitFor({ timeout: 10000 });
  return frame;
}

async function closed(session, cls) {
  await waitFor(`${cls} to close`, async () => !(await session.layout()).windows.some((w) => w.cls === cls));
}

test("downloads through the host's dialogs", async (t) => {
  const session = await Session.open({ settings: [CHARGE_ON] });
  t.after(() => session.close());
  const { page } = session;
  // The demo tasks finish first.
  await waitFor("the demo tasks", () => finished(session, "平凡之路 - 朴树 (music_1003)"), 20000);

  await t.test("one song from the single-song page to 已下载 with its file", async () => {
    await page.locator('#catalogue li[data-rid="music_1004"] button.song').click();
    const frame = await dialogFrame(session, "DownSingleSongDialog");
    await frame.locator("#song-name", { hasText: "月亮代表我的心 - 邓丽君" }).waitFor();
    assert.deepStrictEqual(await frame.locator(".quality .name").allInnerTexts(), ["高品音质", "流畅音质"]);
    await session.docScreenshot("single-song-dialog");
    await frame.locator('.quality[data-level="0"]').click();
    await frame.locator("#download-pc").click();
    await closed(session, "DownSingleSongDialog");

    await waitFor("the song to finish", () => finished(session, "月亮代表我的心 - 邓丽君 (music_1004)"), 20000);
    const file = await waitFor(`its file in ${filesUnder(session.host.data).join(",")}`, () =>
      downloaded(session, "邓丽君 - 月亮代表我的心.wma"));
    assert.ok(fs.statSync(path.join(session.host.data, file)).size > 0);
    await session.click("btn_Downloaded");
    await waitFor("its row in 已下载", async () =>
      (await session.texts("JxMainFrame")).includes("月亮代表我的心.wma"));
    await session.docScreenshot("downloaded-list");
  });

  await t.test("several songs from the multi-song page, each at its own quality", async () => {
    for (const rid of ["music_1009", "music_1010"]) {
      await page.locator(`#catalogue li[data-rid="${rid}"] input`).check();
    }
    await page.locator('#catalogue [data-op="songs"]').click();
    const frame = await dialogFrame(session, "DownMultiSongDialog");
    await frame.locator("#count", { hasText: "您共选择了2首歌曲" }).waitFor();
    await frame.locator('.rows .row[data-rid="music_1009"] select').selectOption("0");
    await frame.locator('.rows .row[data-rid="music_1010"] select').selectOption("2");
    await session.docScreenshot("multi-song-dialog");
    await frame.locator("#download-pc").click();
    await closed(session, "DownMultiSongDialog");

    await waitFor("both songs to finish", () => finished(session, "Café Déjà Vu - Zoë Ångström (music_1009)") &&
      finished(session, "夜に駆ける - YOASOBI (music_1010)"), 20000);
    for (const file of ["Zoë Ångström - Café Déjà Vu.wma", "YOASOBI - 夜に駆ける.mp3"]) {
      assert.ok(downloaded(session, file), `${file} in ${filesUnder(session.host.data).join(",")}`);
    }
  });
});

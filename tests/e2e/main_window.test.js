"use strict";

const test = require("node:test");
const assert = require("node:assert");
const { Session, waitFor } = require("./fixture");

test("the main window and its dialogs in the browser", async (t) => {
  // The demo tasks keep running: the badge, the rows and their menu need them.
  const session = await Session.open({ args: ["--speed-limit", "5000"] });
  t.after(() => session.close());
  const { page } = session;

  await t.test("the main window draws the channel with its pages and badge", async () => {
    assert.ok(await session.controlRect("downloadrightwnd"), "the tab layout is on screen");
    // Pausing and starting all tasks changes their states, which brings the badge up.
    await session.click("downloadpauseall");
    await session.click("downloadstartall");
    const badge = await waitFor("the badge", () => session.controlRect("downingnum"));
    assert.ok(badge.w > 0 && badge.h > 0);
    const texts = await session.texts("JxMainFrame");
    assert.ok(texts.some((text) => text.startsWith("下载中")), `navigation drawn: ${texts.join(",")}`);
    await waitFor("drawing on the canvas", () => page.evaluate(() => {
      const canvas = document.querySelector('.jx-window[data-cls="JxMainFrame"] canvas');
      const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, 60).data;
      return pixels.some((value, i) => i % 4 === 3 && value > 0);
    }));
    await session.screenshot("main-downloading");
  });

  await t.test("clicking the navigation switches pages", async () => {
    await session.click("btn_Downloaded");
    await waitFor("a downloaded page", async () =>
      (await session.controlRect("recentdownedpanel")) || (await session.controlRect("downloadedemptywnd")));
    assert.strictEqual(await session.controlRect("downloadingpanel"), null);
    await session.screenshot("main-downloaded");
    await session.click("btn_Downloading");
    await waitFor("the downloading page", () => session.controlRect("downloadingpanel"));
  });

  await t.test("a right click on a task opens its context menu", async () => {
    const list = await waitFor("the downloading list", () => session.controlRect("DownloadingList"));
    const row = [list.x + list.w / 2, list.y + 26 + 20];
    await session.clickAt(...row, { button: "right", what: "the first task" });
    const menu = page.locator(".jx-menu").first();
    await menu.waitFor({ state: "visible", timeout: 10000 });
    assert.ok((await menu.locator(".jx-item").count()) > 0);
    await session.screenshot("context-menu");
    await page.mouse.click(5, 790);
    await menu.waitFor({ state: "detached", timeout: 10000 });
    // Escape closes it too.
    await session.clickAt(...row, { button: "right", what: "the first task" });
    await menu.waitFor({ state: "visible", timeout: 10000 });
    await page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached", timeout: 10000 });
  });

  await t.test("Delete on a selected task asks before deleting, after a page view had the keyboard", async () => {
    await session.click("btn_DownloadArea");
    const area = page.frameLocator('iframe[src*="/download.html?page=2"]');
    await area.locator("h1").click();
    assert.strictEqual(await page.evaluate(() => document.activeElement.tagName), "IFRAME");
    await session.click("btn_Downloading");
    const list = await waitFor("the downloading list", () => session.controlRect("DownloadingList"));
    const before = await session.texts("JxMainFrame");
    await session.clickAt(list.x + 120, list.y + 26 + 20, { what: "the first task" });
    await page.keyboard.press("Delete");
    const box = page.locator('.jx-box[data-kind="message"]');
    await box.waitFor({ state: "visible", timeout: 10000 });
    await session.screenshot("delete-question");
    await box.locator("button", { hasText: "取消" }).click();
    await box.waitFor({ state: "detached", timeout: 10000 });
    const after = await session.texts("JxMainFrame");
    assert.ok(after.some((text) => text.startsWith("下载中(3)")), `nothing deleted: ${after.join(",")}`);
    assert.ok(before.length > 0);
  });

  await t.test("a modal dialog blocks the main window", async () => {
    await session.click("downloadshutdown");
    const dialog = await waitFor("a dialog window", async () => {
      const layout = await session.layout();
      return layout.windows.length > 1 ? layout.windows[layout.windows.length - 1] : null;
    });
    // The dialog may be listed a turn before its owner is marked blocked.
    await waitFor("the owner to be blocked", async () =>
      (await session.layout()).windows.find((w) => w.cls === "JxMainFrame").blocked);
    // The browser gets the layout on the host's next flush.
    await page.locator('.jx-window[data-cls="JxMainFrame"].blocked').waitFor({ timeout: 10000 });
    await session.screenshot("modal-dialog");

    // A click on the blocked main window is dropped.
    await session.click("btn_Downloaded");
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.ok(await session.controlRect("downloadingpanel"), "the page did not change");

    await session.click("button_cancel");
    await waitFor("the dialog to close", async () =>
      !(await session.layout()).windows.some((w) => w.id === dialog.id));
    const after = (await session.layout()).windows.find((w) => w.cls === "JxMainFrame");
    assert.strictEqual(after.blocked, false);
  });
});

test("one tab controls the host and a reloaded tab gets everything again", async (t) => {
  const session = await Session.open({ args: ["--speed-limit", "5000"] });
  t.after(() => session.close());
  await session.page.reload();
  const main = await session.waitForWindow("JxMainFrame");
  // The canvas is made before its first picture arrives and sizes it.
  await waitFor("the main window drawn again at its size", async () =>
    (await session.page.evaluate(() =>
      document.querySelector('.jx-window[data-cls="JxMainFrame"] canvas').width)) === main.w);

  const second = await session.page.context().newPage();
  // A new tab starts from the printed address, as a person pastes it.
  await second.goto(session.host.address);
  await second.locator('.jx-window[data-cls="JxMainFrame"] canvas').waitFor({ timeout: 10000 });
  await session.page.locator("#status").filter({ hasText: "接管" }).waitFor({ timeout: 10000 });
  assert.strictEqual(await session.page.locator(".jx-window").count(), 1, "the old tab keeps its last picture");
  await session.click("btn_Downloaded");
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.strictEqual((await session.host.query("rect", { name: "downloadingpanel" })) !== null, true,
    "the old tab's clicks are not heard");
});

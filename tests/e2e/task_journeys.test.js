"use strict";
// The downloading list while the catalogue server sends slowly: progress,
// pause and resume from a row's button, a delete from the context menu with
// its question, and the exit tip while downloading.

const test = require("node:test");
const assert = require("node:assert");
const { Session, waitFor } = require("./fixture");

// The last state that jxhost printed for a task ("downloading 5% ...").
function lastState(session, task) {
  const lines = session.host.printed().split("\n").filter((line) => line.startsWith(`[正在下载] ${task}: `));
  return lines.length ? lines[lines.length - 1].slice(task.length + 9) : "";
}

// Where the main window drew an image whose name matches, in page coordinates.
async function drawnImages(session, pattern) {
  const main = (await session.layout()).windows.find((w) => w.cls === "JxMainFrame");
  const images = await session.page.evaluate((source) => {
    const win = [...windows.values()].find((w) => w.info.cls === "JxMainFrame");
    return win.ops.filter((op) => op[0] === "i" && new RegExp(source).test(op[1]));
  }, pattern.source);
  return images.map(([, name, x, y, w, h]) => ({ name, x: main.x + x + w / 2, y: main.y + y + h / 2 }));
}

test("the downloading list and the exit tip", async (t) => {
  const session = await Session.open({ args: ["--speed-limit", "5000"] });
  t.after(() => session.close());
  const { page } = session;
  const first = "晴天 - 周杰伦 (music_1001)";

  await t.test("running tasks draw their progress", async () => {
    await waitFor("progress", () => /^downloading ([5-9]|\d\d)/.test(lastState(session, first)), 30000);
    await waitFor("the progress drawn", async () =>
      (await session.texts("JxMainFrame")).some((text) => /^\d+(\.\d+)?(KB|MB)\/\d/.test(text) || /%/.test(text)));
    await session.docScreenshot("downloading-list");
  });

  await t.test("a row's button pauses its task and starts it again", async () => {
    const [pause] = await drawnImages(session, /pause_1/);
    assert.ok(pause, "a pause button is drawn");
    await session.clickAt(pause.x, pause.y, { what: "the pause button" });
    await waitFor("the task paused", () => lastState(session, first).startsWith("paused"));
    const start = await waitFor("a start button", async () =>
      (await drawnImages(session, /start_[12]/)).find((image) => Math.abs(image.y - pause.y) < 2));
    await session.clickAt(start.x, start.y, { what: "the start button" });
    await waitFor("the task running again", () => /^(downloading|waiting)/.test(lastState(session, first)));
  });

  await t.test("the context menu deletes a task after its question", async () => {
    const list = await session.controlRect("DownloadingList");
    await session.clickAt(list.x + 120, list.y + 26 + 20, { button: "right", what: "the first task" });
    const menu = page.locator(".jx-menu").first();
    await menu.locator(".jx-item", { hasText: "删除任务" }).click();
    const box = page.locator('.jx-box[data-kind="message"]');
    await box.waitFor({ state: "visible", timeout: 10000 });
    await box.locator("button", { hasText: "确定" }).click();
    await waitFor("the task gone", () => lastState(session, first) === "gone");
    await waitFor("two tasks left", async () =>
      (await session.texts("JxMainFrame")).some((text) => text.startsWith("下载中(2)")));
  });

  await t.test("exit while downloading asks first, and staying keeps the host", async () => {
    // The catalogue page ignores clicks while a dialog or message box blocks the window.
    const exit = async () => {
      await page.locator(".jx-modal-back").waitFor({ state: "detached", timeout: 10000 });
      await page.locator('.jx-window[data-cls="JxMainFrame"]:not(.blocked)').waitFor({ timeout: 10000 });
      await page.locator('#catalogue [data-op="exit"]').click();
    };
    await exit();
    await session.waitForWindow("ExitTipDialog");
    assert.ok((await session.texts("ExitTipDialog")).includes("还有歌曲正在下载，确定要退出吗？"));
    await session.docScreenshot("exit-tip");
    await session.click("button_no");
    await page.locator("#catalogue .answer", { hasText: "继续下载，未退出。" }).waitFor({ timeout: 10000 });
    assert.strictEqual(session.host.proc.exitCode, null, "the host runs on");

    await exit();
    await session.waitForWindow("ExitTipDialog");
    await session.click("button_yes");
    await waitFor("the host to exit", () => session.host.proc.exitCode !== null);
    assert.strictEqual(session.host.proc.exitCode, 0);
  });
});

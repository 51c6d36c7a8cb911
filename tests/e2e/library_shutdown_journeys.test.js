"use strict";
// The local library and the timed shutdown: a scan of the music folder with
// the added-songs tip, a search in the local list, and a shutdown after the
// downloads, set in its dialog and counted down in dry-run mode.

const test = require("node:test");
const assert = require("node:assert");
const { Session, MUSIC, waitFor } = require("./fixture");

const mainTexts = (session) => session.texts("JxMainFrame");
// The host's demo tasks have finished (their end selects the downloaded page).
const demoFinished = (session) =>
  waitFor("the demo tasks", () => /\[已下载\] .*music_1003\): finished/.test(session.host.printed()), 30000);

test("the local library", async (t) => {
  const session = await Session.open();
  t.after(() => session.close());
  const { page } = session;

  await t.test("a scan of the music folder adds its songs and says so", async () => {
    await demoFinished(session);
    await session.click("btn_LocalMusic");
    await session.click("button_autoscan");
    const tip = await session.waitForWindow("RecoTipDialog");
    assert.ok(tip.w > 0);
    const said = (await session.texts("RecoTipDialog")).join("");
    assert.ok(said.includes(String(MUSIC.length)), `the tip counts the songs: ${said}`);
    await session.docScreenshot("added-songs-tip");
    await session.click("button_cancel");
    await waitFor("every song listed", async () => {
      const texts = await mainTexts(session);
      return MUSIC.every(([, title]) => texts.some((text) => text.includes(title)));
    });
    assert.match(session.host.printed(), new RegExp(`library: ${MUSIC.length} songs`));
    await session.docScreenshot("local-music");
  });

  await t.test("a search in the local list keeps the songs that match", async () => {
    await session.click("searchlocalmusicedit");
    await page.locator(".jx-input").waitFor({ timeout: 10000 });
    await page.keyboard.type("夜曲");
    await page.keyboard.press("Enter");
    await waitFor("only the match listed", async () => {
      const texts = await mainTexts(session);
      return texts.some((text) => text.includes("夜曲")) && !texts.some((text) => text.includes("海边的歌"));
    });
  });
});

test("the timed shutdown after the downloads, in dry-run mode", async (t) => {
  // Slow enough that the demo tasks still run while the plan is set.
  const session = await Session.open({ args: ["--dry-run-shutdown", "--speed-limit", "60000"] });
  t.after(() => session.close());
  const { page } = session;

  await t.test("the settings dialog sets a shutdown after the downloads", async () => {
    await session.click("downloadshutdown");
    await session.waitForWindow("ShutDownSettingDialog");
    await session.click("option_downfinish");
    await session.docScreenshot("shutdown-settings");
    await session.click("button_comfort");
    await waitFor("the dialog to close", async () =>
      !(await session.layout()).windows.some((w) => w.cls === "ShutDownSettingDialog"));
  });

  await t.test("the end of the downloads counts down, and shutting down only says so", async () => {
    await demoFinished(session);
    await session.waitForWindow("ShutDownTipDialog");
    const seconds = async () => (await session.texts("ShutDownTipDialog")).join("").match(/\d+/)?.[0];
    const before = await waitFor("a count", seconds);
    await waitFor("the count to go down", async () => Number(await seconds()) < Number(before));
    await session.docScreenshot("shutdown-countdown");
    await session.click("button_shutdown");
    await page.locator(".jx-notice", { hasText: "演示运行" }).waitFor({ timeout: 10000 });
    assert.strictEqual(session.host.proc.exitCode, null, "the host runs on");
  });
});

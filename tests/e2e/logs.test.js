"use strict";
// A login through a download page and a search in the local list, whose
// session token and query the fixture then looks for in every log of the
// host (beside its secret and page token) when it stops the host.

const test = require("node:test");
const assert = require("node:assert");
const { Session, CHARGE_ON, waitFor } = require("./fixture");

const ACCOUNT = "e2e-listener";
const QUERY = "私人查询zq7";

// Bounded as a whole: a browser step that never returns fails it.
test("a login and a search leave no secret in the logs", { timeout: 300000 }, async (t) => {
  const session = await Session.open({ settings: [CHARGE_ON, ["jxhost.user", "account", ACCOUNT]] });
  t.after(() => session.close());
  const { page, host } = session;
  host.keepOutOfLogs(QUERY);

  await t.test("the single-song page logs in and receives the session", async () => {
    await page.locator('#catalogue li[data-rid="music_1004"] button.song').click();
    await session.waitForWindow("DownSingleSongDialog");
    const frame = await waitFor("the single-song page", () =>
      page.frames().find((f) => f.url().includes("download_single.html")));
    await frame.locator("#account a[data-name=login]").waitFor();
    await frame.evaluate(() => window.addEventListener("message", (e) => {
      if (e.data && e.data.function === "downOnLogin") window.jxLogin = String(e.data.argument);
    }));
    await frame.locator("#account a[data-name=login]").click();
    await frame.locator("#account", { hasText: `您好，${ACCOUNT}` }).waitFor();
    const login = new URLSearchParams(await waitFor("the login call", () => frame.evaluate(() => window.jxLogin)));
    assert.match(login.get("pwd"), /^[0-9a-f]{32}$/);
    host.keepOutOfLogs(login.get("pwd"));
    await session.click("button_Close");
    await waitFor("the dialog to close", async () =>
      !(await session.layout()).windows.some((w) => w.cls === "DownSingleSongDialog"));
  });

  await t.test("a search in the local list", async () => {
    // The end of the demo tasks selects the downloaded page: the scan comes after it.
    await waitFor("the demo tasks", () => /\[已下载\] .*music_1003\): finished/.test(host.printed()), 30000);
    await session.click("btn_LocalMusic");
    await session.click("button_autoscan");
    await session.waitForWindow("RecoTipDialog");
    await session.click("button_cancel");
    await session.click("searchlocalmusicedit");
    await page.locator(".jx-input").waitFor();
    await page.keyboard.type(QUERY);
    await page.keyboard.press("Enter");
    await waitFor("the search to run", async () =>
      (await session.texts("JxMainFrame")).some((text) => text.includes(QUERY)));
  });
});

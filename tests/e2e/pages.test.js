"use strict";

const test = require("node:test");
const assert = require("node:assert");
const { Session, waitFor } = require("./fixture");

test("page views in frames", async (t) => {
  const session = await Session.open();
  t.after(() => session.close());
  const { page, host } = session;

  await t.test("a page loads from the page site over its panel and calls the host", async () => {
    const { view } = await host.query("openview", { file: "bridgetest.html" });
    const iframe = page.locator(`iframe[data-view="${view}"]`);
    await iframe.waitFor({ state: "visible", timeout: 10000 });
    const src = await iframe.getAttribute("src");
    assert.match(src, new RegExp(`^http://localhost:${host.port}/p/[0-9a-f]+/bridgetest\\.html`),
      "another site than the main view");
    const box = await iframe.boundingBox();
    const main = (await session.layout()).windows.find((w) => w.cls === "JxMainFrame");
    assert.deepStrictEqual([box.x, box.y, box.width, box.height], [main.x, main.y + 48, 240, 300]);

    const frame = page.frameLocator(`iframe[data-view="${view}"]`);
    await frame.locator("#call").click();
    await frame.locator("#log").filter({ hasText: 'ShowWindow -> "echo:ShowWindow"' }).waitFor({ timeout: 10000 });
    assert.deepStrictEqual((await host.query("viewlog")).calls, ["ShowWindow"]);

    await host.query("calljs", { view, fn: "OnHostCall", arg: "42" });
    await frame.locator("#log").filter({ hasText: "host called OnHostCall(42)" }).waitFor({ timeout: 10000 });
    await session.screenshot("page-view");
  });

  await t.test("a page call may ask with a modal box before it answers", async () => {
    const { view } = await host.query("openview", { file: "bridgetest.html" });
    const frame = page.frameLocator(`iframe[data-view="${view}"]`);
    await frame.locator("#call").waitFor({ timeout: 10000 });
    const pending = frame.locator("body").evaluate(() => JxBridge.call("ask:继续下载吗?"));
    const box = page.locator('.jx-box[data-kind="message"]');
    await box.waitFor({ state: "visible", timeout: 10000 });
    assert.match(await box.innerText(), /继续下载吗/);
    await box.locator("button", { hasText: "确定" }).click();
    assert.strictEqual(await pending, "answer:1");
  });

  await t.test("a page that never reports ready counts as failed to load", async () => {
    // The library itself loads but never calls JxBridge.ready().
    await host.query("openview", { file: "jxbridge.js" });
    await waitFor("the load error", async () =>
      (await host.query("viewlog")).loadErrors.some((url) => url.endsWith("jxbridge.js")), 20000);
  });

  await t.test("a missing page reports a load error", async () => {
    await host.query("openview", { file: "no-such-page.html" });
    await waitFor("the load error", async () =>
      (await host.query("viewlog")).loadErrors.some((url) => url.endsWith("no-such-page.html")));
  });
});

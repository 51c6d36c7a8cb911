"use strict";
// The host's pages, images and finish sound as jxhost serves them, and the
// download area loaded by the real module when the user opens it.

const test = require("node:test");
const assert = require("node:assert");
const { Session, request, waitFor } = require("./fixture");

test("the host's pages and media through jxhost", async (t) => {
  const session = await Session.open();
  t.after(() => session.close());
  const { page, host } = session;

  await t.test("opening the download area loads download.html, which shows itself", async () => {
    await session.click("btn_DownloadArea");
    const iframe = page.locator('iframe[src*="/download.html?page=2"]');
    await iframe.waitFor({ state: "visible", timeout: 10000 });
    const src = await iframe.getAttribute("src");
    assert.match(src, new RegExp(`^http://localhost:${host.port}/p/[0-9a-f]+/download\\.html\\?page=2&ver=`));
    const frame = page.frameLocator('iframe[src*="/download.html?page=2"]');
    await frame.locator("h1", { hasText: "下载专区" }).waitFor({ timeout: 10000 });
    await frame.locator(".pack").first().waitFor({ timeout: 10000 });
    await session.screenshot("download-area");
    await session.docScreenshot("download-area");
  });

  await t.test("every page loads from the page site and makes its first call", async () => {
    const pages = [
      ["download.html?page=0", "ShowWindow"], ["download_single.html", "DGetMusicListInfo"],
      ["download_single.html?downtype=mv", "DGetMusicListInfo"], ["download_multi.html", "DGetMusicListInfo"],
      ["downloadAD.html", "ShowWindow"], ["loaderror.html", null],
    ];
    for (const [file, first] of pages) {
      const before = (await host.query("viewlog")).calls.length;
      const { view } = await host.query("openview", { file });
      const frame = page.frameLocator(`iframe[data-view="${view}"]`);
      await frame.locator("body *").first().waitFor({ state: "attached", timeout: 10000 });
      if (first) {
        await waitFor(`${file} to call ${first}`, async () =>
          (await host.query("viewlog")).calls.slice(before).includes(first));
      }
    }
    assert.deepStrictEqual((await host.query("viewlog")).loadErrors, []);
  });

  await t.test("the images the module names and the finish sound are served", async () => {
    for (const target of ["/img/process_uidownload_progress.png", "/img/icon_tool_AddToolBtn_10.png",
                          "/img/icon_uidownload_songquality_5.png", "/res/jxfinish.wav"]) {
      const res = await request(host.port, target);
      assert.strictEqual(res.status, 200, target);
    }
  });
});

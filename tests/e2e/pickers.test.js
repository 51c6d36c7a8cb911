"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { Session } = require("./fixture");

test("the OS layer's pickers browse the machine's folders in the browser", async (t) => {
  const session = await Session.open();
  t.after(() => session.close());
  const { page, host } = session;
  const music = path.join(host.data, "音乐");
  fs.mkdirSync(path.join(music, "专辑"), { recursive: true });
  for (const file of ["晴天.mp3", "后来.FLAC", "说明.txt"]) fs.writeFileSync(path.join(music, file), "x");

  await t.test("the file dialog lists what its filter allows and returns the chosen files", async () => {
    const answer = host.query("pickfiles", { start: music, filter: "音频文件|*.mp3;*.flac|所有文件|*.*||" });
    const dialog = page.locator('.jx-box[data-kind="files"]');
    await dialog.waitFor({ state: "visible", timeout: 10000 });
    const entries = dialog.locator("li");
    await entries.filter({ hasText: "晴天.mp3" }).waitFor({ timeout: 10000 });
    assert.deepStrictEqual(await entries.allInnerTexts(), ["..", "专辑", "后来.FLAC", "晴天.mp3"]);
    await session.screenshot("file-dialog");
    await entries.filter({ hasText: "晴天.mp3" }).click();
    await entries.filter({ hasText: "后来.FLAC" }).click({ modifiers: ["Control"] });
    await dialog.locator("button", { hasText: "打开" }).click();
    assert.deepStrictEqual((await answer).sort(),
      [path.join(music, "后来.FLAC"), path.join(music, "晴天.mp3")].sort());
  });

  await t.test("the folder picker walks into a folder and picks it", async () => {
    const answer = host.query("pickfolder");
    const dialog = page.locator('.jx-box[data-kind="folder"]');
    await dialog.waitFor({ state: "visible", timeout: 10000 });
    await dialog.locator("li", { hasText: "音乐" }).dblclick();
    await dialog.locator("li", { hasText: "专辑" }).waitFor({ timeout: 10000 });
    assert.strictEqual(await dialog.locator("li", { hasText: "晴天.mp3" }).count(), 0, "folders only");
    await dialog.locator("button", { hasText: "确定" }).click();
    assert.deepStrictEqual(await answer, { cancelled: false, path: fs.realpathSync(music) });
  });

  await t.test("closing a picker cancels it", async () => {
    const answer = host.query("pickfolder");
    const dialog = page.locator('.jx-box[data-kind="folder"]');
    await dialog.waitFor({ state: "visible", timeout: 10000 });
    await dialog.locator(".jx-caption button").click();
    assert.deepStrictEqual(await answer, { cancelled: true, path: "" });
  });
});

test("popup menus open their submenus and answer the chosen item", async (t) => {
  const session = await Session.open();
  t.after(() => session.close());
  const { page, host } = session;
  const answer = host.query("menu");
  const menu = page.locator(".jx-menu").first();
  await menu.waitFor({ state: "visible", timeout: 10000 });
  await page.locator('.jx-item[data-id="2"]').click();
  await page.locator(".jx-item.sub").hover();
  const inner = page.locator('.jx-item[data-id="12"]');
  await inner.waitFor({ state: "visible", timeout: 10000 });
  await session.screenshot("submenu");
  await inner.click();
  assert.strictEqual(await answer, 12, "a disabled item answers nothing; the submenu's item does");
});

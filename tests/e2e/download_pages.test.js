"use strict";
// The host's download pages, each in a scripted parent that answers its
// calls the way the download dialogs and panels do, served the way jxhost
// serves them: the parent on 127.0.0.1, the page on localhost, same port.

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { chromium } = require("playwright-core");
const { execFileSync } = require("node:child_process");
const { waitFor } = require("./fixture");

const repo = path.resolve(__dirname, "..", "..");
const pagesDir = path.join(repo, "build", "default", "web", "pages");
const chromiumPath = process.env.CHROMIUM ||
  execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css" };

function startServer() {
  const server = http.createServer((req, res) => {
    const host = req.headers.host || "";
    const file = new URL(req.url, "http://x").pathname;
    let found = null;
    if (host.startsWith("127.0.0.1:") && file === "/pagehost.html") found = path.join(__dirname, "pagehost.html");
    if (host.startsWith("localhost:") && /^\/pages\/[\w.]+$/.test(file)) found = path.join(pagesDir, file.slice(7));
    if (!found || !fs.existsSync(found)) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(found)] || "application/octet-stream" });
    fs.createReadStream(found).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const enc = encodeURIComponent;
const SONG = { name: enc("晴天"), rid: "music_123", artist: enc("周杰伦"), album: enc("叶惠美"), artistid: "7", albumid: "9" };
const FORMATS = [
  { name: "无损音质", size: "30.5 MB/无损/APE" }, { name: "超品音质", size: "10.1 MB/320K/MP3" },
  { name: "高品音质", size: "4.05 MB/128K/MP3" }, { name: "流畅音质", size: "2.10 MB/WMA" },
];
const musicList = (...songs) => JSON.stringify({ musiclist: songs });
const POSITIONS = JSON.stringify({ position: [
  { pos: enc("/music/流行") }, { pos: enc("清除历史记录") }, { defaultpos: enc("/home/u/Music") }] });
const DIALOG_ANSWERS = (list, level = "2", phone = "0") => [
  ["DGetMusicListInfo", list], ["DGetSavePosition", POSITIONS], ["DHQConfig?type=get", level],
  ["DPhoneStatus", phone], ["UserState?", "devid=abc"],
];

// The call's query as a map of decoded values, song items split in fields.
function parseCall(text) {
  const [kind, query = ""] = text.split("?");
  const values = {};
  for (const piece of query.split("&")) {
    const [key, value] = piece.split("=");
    values[key] = decodeURIComponent(value);
  }
  return { kind, values, item: (n) => values[`s${n}`].split("\t") };
}

test("the download pages", async (t) => {
  const server = await startServer();
  const port = server.address().port;
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ["--no-sandbox"] });
  t.after(async () => { await browser.close(); server.close(); });

  async function open(file, answers) {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${port}/pagehost.html`);
    await page.evaluate(([url, script]) => window.jxStart(url, script),
      [`http://localhost:${port}/pages/${file}`, answers]);
    await waitFor(`${file} to say ready`, () => page.evaluate(() => window.jxReady));
    const calls = () => page.evaluate(() => window.jxCalls);
    const waitCall = (prefix) => waitFor(`a call ${prefix}`, async () =>
      (await calls()).filter((text) => text.startsWith(prefix)).pop());
    return { page, frame: page.frameLocator("iframe"), calls, waitCall,
             callPage: (fn, arg) => page.evaluate(([f, a]) => window.jxCallPage(f, a), [fn, arg]) };
  }

  await t.test("the single-song page shows the song, its formats and folder, and downloads", async () => {
    const { page, frame, waitCall, callPage } =
      await open("download_single.html", DIALOG_ANSWERS(musicList({ ...SONG, musicformat: FORMATS, mvformat: null })));
    await frame.locator("#song-name", { hasText: "晴天 - 周杰伦" }).waitFor();
    assert.deepStrictEqual(await frame.locator(".quality .name").allInnerTexts(),
      ["无损音质VIP", "超品音质", "高品音质", "流畅音质"]);
    assert.strictEqual(await frame.locator(".quality").nth(1).locator(".size").innerText(), "10.1 MB/320K/MP3");
    assert.ok(await frame.locator('.quality[data-level="2"] input').isChecked(), "the stored level is chosen");
    await frame.locator(".folder-path", { hasText: "/music/流行" }).waitFor();
    assert.ok(await frame.locator("#download-phone").isDisabled(), "no phone connected");

    await frame.locator('.quality[data-level="3"]').click();
    await waitCall("DHQConfig?type=set&hq=3");
    await frame.locator("#folder .folder-change").click();
    await waitCall("DSelectPosition");
    await callPage("downSavePostion", "D:\\...\\新目录");
    await frame.locator(".folder-path", { hasText: "D:\\...\\新目录" }).waitFor();

    await frame.locator("#download-pc").click();
    const call = parseCall(await waitCall("DDownload?"));
    assert.strictEqual(call.values.n, "1");
    assert.strictEqual(call.values.pos, "D:\\...\\新目录");
    assert.deepStrictEqual(call.item(1), ["晴天", "周杰伦", "叶惠美", "music_123", "", "", "无损音质"]);
    await page.close();
  });

  await t.test("the single-song page waits for formats, and the MV page offers the video", async () => {
    const pending = musicList({ ...SONG, musicformat: null, mvformat: null });
    const { page, frame } = await open("download_single.html",
      DIALOG_ANSWERS([pending, musicList({ ...SONG, musicformat: FORMATS.slice(2), mvformat: null })], "3"));
    await frame.locator(".loading", { hasText: "正在加载歌曲信息..." }).waitFor();
    await frame.locator(".quality").nth(1).waitFor({ timeout: 5000 });
    assert.ok(await frame.locator('.quality[data-level="1"] input').isChecked(),
      "a stored level the song lacks moves down to one it has");
    await page.close();

    const mv = await open("download_single.html?downtype=mv", DIALOG_ANSWERS(musicList(
      { ...SONG, musicformat: null, mvformat: [{ name: "高清画质", size: "80.0 MB/MKV" }] }), "1", "1"));
    await mv.frame.locator(".quality .size", { hasText: "80.0 MB/MKV" }).waitFor();
    await mv.frame.locator("#download-phone:not([disabled])").click();
    const call = parseCall(await mv.waitCall("DToPhone?"));
    assert.strictEqual(call.item(1)[6], "高清画质");
    await mv.page.close();
  });

  await t.test("the dialogs follow the login and never show the user's secret", async () => {
    const { page, frame, callPage } =
      await open("download_single.html", DIALOG_ANSWERS(musicList({ ...SONG, musicformat: FORMATS })));
    await frame.locator("#account", { hasText: "未登录" }).waitFor();
    await callPage("downOnLogin", "uid=5&name=xm&pwd=s3cret&sid=1&devid=abc&nickname=%E5%B0%8F%E6%98%8E");
    await frame.locator("#account", { hasText: "您好，小明" }).waitFor();
    assert.ok(!(await frame.locator("body").innerText()).includes("s3cret"));
    await callPage("downOnLogout", "");
    await frame.locator("#account", { hasText: "未登录" }).waitFor();
    await page.close();
  });

  await t.test("the multi-song page downloads each song at its own level, or only the free ones", async () => {
    const second = { ...SONG, name: enc("七里香"), rid: "music_456", album: enc("七里香"), musicformat: null };
    const { page, frame, waitCall } = await open("download_multi.html",
      DIALOG_ANSWERS(musicList({ ...SONG, musicformat: FORMATS }, second), "1"));
    await frame.locator("#count", { hasText: "您共选择了2首歌曲" }).waitFor();
    assert.strictEqual(await frame.locator(".rows .row").count(), 2);
    await frame.locator("#all-quality").selectOption("0");
    await waitCall("DHQConfig?type=set&hq=0");
    await frame.locator('.rows .row[data-rid="music_123"] select').selectOption("3");

    await frame.locator("#download-pc").click();
    const call = parseCall(await waitCall("DDownload?"));
    assert.strictEqual(call.values.n, "2");
    assert.strictEqual(call.values.pos, "/music/流行");
    assert.deepStrictEqual([call.item(1)[6], call.item(2)[6]], ["无损音质", "流畅音质"]);
    assert.deepStrictEqual(call.item(2).slice(0, 4), ["七里香", "周杰伦", "七里香", "music_456"]);

    await frame.locator('.rows .row[data-rid="music_123"] input').uncheck();
    await frame.locator("#download-pc").click();
    await waitFor("a download of one song", async () =>
      (await page.evaluate(() => window.jxCalls)).some((text) => text.startsWith("DDownload?n=1&")));
    await frame.locator("#download-free").click();
    assert.strictEqual(parseCall(await waitCall("DDownFree?")).values.pos, "/music/流行");
    await page.close();
  });

  await t.test("the panels' page shows itself and leads to the download area", async () => {
    for (const [query, text] of [["0", "当前没有正在下载的歌曲"], ["1", "还没有已下载的歌曲"]]) {
      const { page, frame, waitCall } = await open(`download.html?page=${query}&ver=1&id=x`, []);
      await waitCall("ShowWindow");
      await frame.locator(".empty-title", { hasText: text }).waitFor();
      await frame.locator(".empty:not(.hidden) [data-more]").click();
      await waitCall("JxMore");
      await page.close();
    }
    const area = await open("download.html?page=2&ver=1&id=x", []);
    await area.waitCall("ShowWindow");
    await area.waitCall("ABLog?act=SOMEDATA");
    await area.frame.locator('.pack[data-pack="pack_new"] button').click();
    await area.waitCall("ABLog?act=BAGDOWN");
    await area.waitCall("LogPackDown?id=pack_new");
    await area.page.close();
  });

  await t.test("the error page reloads without announcing itself; the strip shows itself", async () => {
    const error = await open("loaderror.html", []);
    await error.frame.locator("#retry").click();
    await error.waitCall("Navigate");
    assert.ok(!(await error.calls()).includes("ShowWindow"));
    await error.page.close();

    const strip = await open("downloadAD.html", []);
    await strip.waitCall("ShowWindow");
    await strip.page.close();
  });
});

"use strict";
// Names that are not UTF-8: a music folder as an archive made on a Chinese
// Windows unpacks it, a GBK-named folder holding a GBK-named untagged MP3.
// The library's look at its roots at start lists it, and the local list,
// the grouping by folder and the grouping by artist show the names decoded
// while jxhost runs on.

const test = require("node:test");
const assert = require("node:assert");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { Session, waitFor } = require("./fixture");

const FOLDER = "老歌";
const TITLE = "东风破";

// The GBK bytes of `text`, made by iconv rather than by the host.
const gbk = (text) => execFileSync("iconv", ["-f", "UTF-8", "-t", "GBK"], { input: text });

// A music root holding FOLDER/TITLE.mp3, both named in GBK, the MP3 without
// tags. ffmpeg takes its output name as UTF-8 text, so the file is written
// under a plain name and renamed to its bytes.
function writeGbkMusic(root) {
  const folder = Buffer.concat([Buffer.from(`${root}/`), gbk(FOLDER)]);
  fs.mkdirSync(folder);
  const plain = path.join(root, "untagged.mp3");
  execFileSync("ffmpeg", ["-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=660:duration=1",
    "-map_metadata", "-1", "-id3v2_version", "0", "-y", plain]);
  fs.renameSync(plain, Buffer.concat([folder, Buffer.from("/"), gbk(TITLE), Buffer.from(".mp3")]));
  assert.ok(!fs.readdirSync(root).includes(FOLDER), "the folder's name is not UTF-8 on disk");
}

// The demo tasks have finished (their end selects the downloaded page).
const demoFinished = (session) =>
  waitFor("the demo tasks", () => /\[已下载\] .*music_1003\): finished/.test(session.host.printed()), 30000);

// What the browser drew in the main window that matches `pattern`.
const drawn = (session, pattern) => session.drawnTexts("JxMainFrame", pattern);

const waitForDrawn = (session, what, pattern) =>
  waitFor(what, async () => (await drawn(session, pattern))[0]);

test("names that are not UTF-8", async (t) => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "jxhost-names-"));
  t.after(() => fs.rmSync(root, { recursive: true, force: true }));
  writeGbkMusic(root);
  const session = await Session.open({ args: ["--music", root] });
  t.after(() => session.close());
  const { page } = session;

  await t.test("the scan at start lists the GBK-named file under its decoded name", async () => {
    await demoFinished(session);
    await session.click("btn_LocalMusic");
    await waitForDrawn(session, "the song in the local list", new RegExp(`^${TITLE}\\.mp3$`));
    assert.strictEqual(session.host.proc.exitCode, null, "jxhost runs on");
  });

  await t.test("the grouping by folder shows the folder's name and its song", async () => {
    await session.click("btn_ShowByDir");
    const group = await waitForDrawn(session, "the folder group", new RegExp(`^${FOLDER}\\(1\\)$`));
    await session.clickAt(group.x, group.y, { what: FOLDER });
    const song = await waitFor("only the folder's song listed", async () => {
      const songs = await drawn(session, /\.(mp3|flac)$/);
      return songs.length === 1 && songs[0].text === `${TITLE}.mp3` ? songs[0] : null;
    });
    // The tool tip tells where the file is, its path decoded.
    await page.mouse.move(song.x, song.y);
    const tip = page.locator(".jx-tooltip");
    await tip.waitFor({ timeout: 10000 });
    assert.match(await tip.textContent(), new RegExp(`/${FOLDER}/${TITLE}\\.mp3`));
    await session.screenshot("gbk-names-by-folder");
  });

  await t.test("the grouping by artist puts the untagged song under the unknown artist", async () => {
    await session.click("btn_ShowByArtist");
    const group = await waitForDrawn(session, "the artist group", /^未知歌手\(1\)$/);
    await session.clickAt(group.x, group.y, { what: "未知歌手" });
    await waitFor("the song under its artist", async () => {
      const songs = await drawn(session, /\.(mp3|flac)$/);
      return songs.length === 1 && songs[0].text === `${TITLE}.mp3`;
    });
    const shown = (await drawn(session, /./)).map((op) => op.text).join("\n");
    assert.ok(!shown.includes("\uFFFD"), `no text is drawn with replacement characters:\n${shown}`);
    assert.strictEqual(session.host.proc.exitCode, null, "jxhost runs on");
  });
});

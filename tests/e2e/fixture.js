// The end-to-end fixture: starts the built jxhost (temporary data folder,
// port 0, test queries on) and headless Chromium at device scale 1, and
// offers the steps the journeys take: control rectangles by name, clicks by
// control name, what a window draws, and bounded waits. Stopping a host
// checks that it ended cleanly and that its logs hold no secret.
"use strict";

const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const http = require("node:http");
const { chromium } = require("playwright-core");

const repo = path.resolve(__dirname, "..", "..");
const jxhostPath = process.env.JXHOST || path.join(repo, "build", "default", "jxhost");
const screenshotDir = path.join(repo, "build", "e2e-screenshots");
const docsScreenshotDir = path.join(repo, "docs", "screenshots");
// Instrumented builds (ThreadSanitizer) run several times slower: every
// bounded wait of the journeys grows by this factor.
const timeScale = Number(process.env.JX_TIMEOUT_SCALE) || 1;

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"])
    .toString().trim();
}

async function waitFor(what, check, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs * timeScale;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A raw request, so that tests may send any Host, Origin or path.
function request(port, target, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port, path: target, headers, method: "GET" }, (res) => {
      let body = "";
      res.setEncoding("utf8");
      res.on("data", (chunk) => { body += chunk; });
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on("upgrade", (res, socket) => { socket.destroy(); resolve({ status: res.statusCode, headers: res.headers, body: "" }); });
    req.on("error", reject);
    // A request the host never answers fails the test instead of hanging it.
    req.setTimeout(30000 * timeScale, () => req.destroy(new Error(`no answer to ${target}`)));
    req.end();
  });
}

// The songs of the generated music folder: [file, title, artist].
const MUSIC = [
  ["海边.mp3", "海边的歌", "测试乐队"],
  ["夜曲.mp3", "夜曲", "测试歌手"],
  ["lossless.flac", "Lossless Song", "Test Artist"],
];

// A music folder of short tagged files written by ffmpeg.
function writeMusicFolder(folder) {
  fs.mkdirSync(folder, { recursive: true });
  MUSIC.forEach(([file, title, artist], i) => {
    execFileSync("ffmpeg", ["-loglevel", "error", "-f", "lavfi", "-i", `sine=frequency=${440 + 110 * i}:duration=1`,
      "-metadata", `title=${title}`, "-metadata", `artist=${artist}`, "-y", path.join(folder, file)]);
  });
}

// More songs in a music folder: [file, title, artist] as in MUSIC.
function addSongs(folder, songs) {
  for (const [file, title, artist] of songs) {
    execFileSync("ffmpeg", ["-loglevel", "error", "-f", "lavfi", "-i", "anullsrc=d=0.2", "-metadata", `title=${title}`,
      "-metadata", `artist=${artist}`, "-y", path.join(folder, file)]);
  }
}

// A tag of an audio file as ffprobe reads it.
function readTag(file, tag) {
  return execFileSync("ffprobe", ["-loglevel", "error", "-show_entries", `format_tags=${tag}`, "-of",
    "default=noprint_wrappers=1:nokey=1", file]).toString().trim();
}

// Settings in the host's store before it starts: [section, key, value].
function writeSettings(data, settings) {
  if (!settings.length) return;
  const quote = (text) => `'${String(text).replace(/'/g, "''")}'`;
  const rows = settings.map((row) => `(${row.map(quote).join(", ")})`).join(", ");
  execFileSync("sqlite3", [path.join(data, "config.db"),
    "CREATE TABLE IF NOT EXISTS config (section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, " +
    `PRIMARY KEY (section, key)); INSERT OR REPLACE INTO config VALUES ${rows};`]);
}

// The charge mode on: downloads go through the host's web-page dialogs.
const CHARGE_ON = ["jxhost.charge", "enabled", "1"];

class Host {
  // `args`: more options of jxhost (as --speed-limit); `settings`: rows of
  // its store; `env`: more of its environment.
  // The library looks at its music folder when it starts; the songs come once
  // that look has ended, so that a journey finds an empty library and scans
  // it. `scannedAtStart` puts them there before the start instead.
  static async start({ args = [], settings = [], env = {}, scannedAtStart = false } = {}) {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "jxhost-e2e-"));
    const music = path.join(data, "music");
    if (scannedAtStart) writeMusicFolder(music);
    else fs.mkdirSync(music, { recursive: true });
    writeSettings(data, settings);
    // Downloads at full speed unless a journey names a pace of its own.
    const proc = spawn(jxhostPath, ["--test-queries", "--port", "0", "--data", data, "--music", music,
                                    "--speed-limit", "0", ...args], {
      env: { ...process.env, XDG_DATA_HOME: data, XDG_CONFIG_HOME: path.join(data, "config"), HOME: data,
             ...env },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let output = "";
    let stdout = "";
    proc.stderr.on("data", (chunk) => { output += chunk; });
    proc.stdout.on("data", (chunk) => { stdout += chunk; });
    const address = await new Promise((resolve, reject) => {
      proc.stdout.on("data", () => {
        const found = stdout.match(/^open (http:\/\/127\.0\.0\.1:\d+\/#s=[0-9a-f]+)$/m);
        if (found) resolve(found[1]);
      });
      proc.on("exit", (code) => reject(new Error(`jxhost exited (${code}): ${output}`)));
      setTimeout(() => reject(new Error("jxhost printed no address")), 15000 * timeScale).unref();
    });
    const url = new URL(address);
    const host = new Host(proc, data, address, Number(url.port),
      new URLSearchParams(url.hash.slice(1)).get("s"));
    host.ended = new Promise((resolve) => proc.on("exit", (code, signal) => resolve({ code, signal })));
    host.music = music;
    if (!scannedAtStart) {
      await waitFor("the library's look at the music folder", () => host.logs().some(([file, text]) =>
        path.basename(file) === "LocalMusic.txt" && text.includes("FinishRootCheck")), 15000);
      writeMusicFolder(music);
    }
    // What jxhost printed: a line per change of what the channel shows.
    host.printed = () => stdout;
    host.errors = () => output;
    return host;
  }

  constructor(proc, data, address, port, secret) {
    Object.assign(this, { proc, data, address, port, secret });
    // What no log may hold: the front end's secret, page tokens, session
    // tokens and what the user typed.
    this.secrets = new Set([secret]);
  }

  keepOutOfLogs(text) {
    if (text) this.secrets.add(String(text));
  }

  // What the page presents on its socket, and a script on a query: never
  // anything the browser would send by itself.
  authorization() { return { Authorization: `Bearer ${this.secret}` }; }

  async query(name, params = {}) {
    const query = new URLSearchParams(params).toString();
    const res = await request(this.port, `/api/${name}?${query}`, this.authorization());
    if (res.status !== 200) throw new Error(`query ${name}: ${res.status}`);
    return JSON.parse(res.body);
  }

  // Ends jxhost and fails when it did not end cleanly (a non-zero status, a
  // signal, a sanitizer's report) or when a log of its data folder or what it
  // wrote to stderr holds a secret. The data folder is kept when it fails.
  async stop() {
    if (this.proc.exitCode === null && this.proc.signalCode === null) this.proc.kill("SIGTERM");
    const { code, signal } = await this.ended;
    const problems = [];
    if (code !== 0) problems.push(`jxhost ended with ${signal || `status ${code}`}`);
    if (/WARNING: ThreadSanitizer|ERROR: (Address|Leak|Thread)Sanitizer|runtime error:/.test(this.errors())) {
      problems.push("jxhost reported a sanitizer finding");
    }
    for (const [name, text] of [["stderr", Buffer.from(this.errors())], ...this.logs()]) {
      for (const secret of this.secrets) {
        if (text.includes(secret)) problems.push(`${name} holds ${JSON.stringify(secret)}`);
      }
    }
    if (problems.length) {
      throw new Error(`${problems.join("; ")} (data folder kept: ${this.data})\n${this.errors()}`);
    }
    fs.rmSync(this.data, { recursive: true, force: true });
  }

  // [file, text] of every log in the data folder (its stores and the music
  // folder are not logs).
  logs() {
    return fs.readdirSync(this.data, { recursive: true }).map(String)
      .filter((file) => /\.(txt|log)$/i.test(file) && !file.startsWith(`music${path.sep}`))
      .map((file) => path.join(this.data, file))
      .filter((file) => fs.statSync(file).isFile())
      .map((file) => [path.relative(this.data, file), fs.readFileSync(file)]);
  }
}

class Session {
  static async open(options = {}) {
    const host = await Host.start(options);
    const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
      args: ["--no-sandbox"] });
    const context = await browser.newContext({ deviceScaleFactor: 1, viewport: { width: 1280, height: 800 } });
    context.setDefaultTimeout(30000 * timeScale);
    const page = await context.newPage();
    // A script that runs in the page before the front end's own.
    if (options.initScript) await page.addInitScript(options.initScript);
    // The page site's token, from the address of every page the host shows.
    page.on("framenavigated", (frame) => {
      const token = frame.url().match(/\/p\/([0-9a-f]{16,})\//);
      if (token) host.keepOutOfLogs(token[1]);
    });
    await page.goto(host.address);
    const session = new Session(host, browser, page);
    await session.waitForWindow("JxMainFrame");
    return session;
  }

  constructor(host, browser, page) { Object.assign(this, { host, browser, page }); }

  async close() {
    await this.browser.close();
    await this.host.stop();
  }

  async layout() { return this.host.query("layout"); }

  async waitForWindow(cls) {
    return waitFor(`window ${cls}`, async () => {
      const layout = await this.layout();
      const win = layout.windows.find((w) => w.cls === cls);
      if (!win) return null;
      const drawn = await this.page.locator(`.jx-window[data-cls="${cls}"] canvas`).count();
      return drawn ? win : null;
    });
  }

  // The control's rectangle in page coordinates, or null when it is not shown.
  async controlRect(name) {
    const rect = await this.host.query("rect", { name });
    if (!rect) return null;
    const layout = await this.layout();
    const win = layout.windows.find((w) => w.id === rect.win);
    return win ? { ...rect, x: win.x + rect.x, y: win.y + rect.y } : null;
  }

  // Waits until the browser shows the windows that the host has, so that a
  // click lands on what the host laid out, not on a window that is going.
  async settled() {
    const classes = (list) => JSON.stringify(list.sort());
    await waitFor("the browser to show the host's windows", async () => {
      const hosted = (await this.layout()).windows.map((w) => w.cls);
      const shown = await this.page.evaluate(() =>
        [...document.querySelectorAll(".jx-window")].map((w) => w.dataset.cls));
      return classes(hosted) === classes(shown);
    });
  }

  async click(name, { button = "left", offsetY } = {}) {
    const rect = await waitFor(`control ${name}`, () => this.controlRect(name));
    await this.clickAt(rect.x + rect.w / 2, rect.y + (offsetY ?? rect.h / 2), { button, what: name });
    return rect;
  }

  // Clicks the page at (x, y) once the browser shows there what the host
  // laid out.
  async clickAt(x, y, { button = "left", what = `${x},${y}` } = {}) {
    await this.settled();
    // A page view that its panel hid a moment ago may still lie over the
    // point until the host's next alignment reaches the browser.
    await waitFor(`no page view over ${what}`, () => this.page.evaluate(([px, py]) =>
      document.elementFromPoint(px, py)?.tagName !== "IFRAME", [x, y]));
    // The browser sends input where its last drawn frame had things: a page
    // view hidden in this frame still takes the click until the next is drawn.
    // A tab in the background draws no frames, and has none to wait for.
    await this.page.evaluate(() => new Promise((resolve) => {
      requestAnimationFrame(() => requestAnimationFrame(resolve));
      setTimeout(resolve, 250);
    }));
    // A click the browser never acknowledges fails here, not at the test's end.
    let timer;
    const unanswered = new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`the click on ${what} was never answered`)),
        30000 * timeScale);
    });
    try {
      await Promise.race([unanswered, this.page.mouse.click(x, y, { button })]);
    } finally {
      clearTimeout(timer);
    }
  }

  async texts(cls) { return this.host.query("texts", { cls }); }

  // The texts window `cls` drew in the browser that match `pattern`, with
  // their middles in page coordinates.
  async drawnTexts(cls, pattern) {
    const win = (await this.layout()).windows.find((w) => w.cls === cls);
    if (!win) return [];
    const texts = await this.page.evaluate(([name, source]) => {
      const drawn = [...windows.values()].find((w) => w.info.cls === name);
      return drawn && drawn.ops ? drawn.ops.filter((op) => op[0] === "t" && new RegExp(source).test(op[4])) : [];
    }, [cls, pattern.source]);
    return texts.map(([, x, top, lineHeight, text]) => ({ text, x: win.x + x, y: win.y + top + lineHeight / 2 }));
  }

  async windowMode() { return this.host.query("windowmode"); }

  // A screenshot of the whole page. JX_UPDATE_SCREENSHOTS=1 also replaces
  // the committed picture of that name, when the README shows one.
  async screenshot(name) {
    fs.mkdirSync(screenshotDir, { recursive: true });
    const file = `${name}.png`;
    await this.page.screenshot({ path: path.join(screenshotDir, file) });
    if (process.env.JX_UPDATE_SCREENSHOTS === "1" && fs.existsSync(path.join(docsScreenshotDir, file))) {
      fs.copyFileSync(path.join(screenshotDir, file), path.join(docsScreenshotDir, file));
    }
  }

  // A screenshot for the README: the main window with what is over it. It
  // goes beside the others; JX_UPDATE_SCREENSHOTS=1 also replaces the
  // committed picture, which otherwise a test run leaves alone.
  async docScreenshot(name) {
    const main = (await this.layout()).windows.find((w) => w.cls === "JxMainFrame");
    const folders = [screenshotDir];
    if (process.env.JX_UPDATE_SCREENSHOTS === "1") folders.push(docsScreenshotDir);
    for (const folder of folders) {
      fs.mkdirSync(folder, { recursive: true });
      await this.page.screenshot({ path: path.join(folder, `${name}.png`),
        clip: { x: main.x, y: main.y, width: main.w, height: main.h } });
    }
  }
}

module.exports = { Session, Host, MUSIC, CHARGE_ON, request, waitFor, addSongs, readTag, chromiumPath };

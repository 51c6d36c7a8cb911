"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");
const { Host, Session, request, waitFor, chromiumPath } = require("./fixture");

test("the server's safety rules", async (t) => {
  const host = await Host.start();
  t.after(() => host.stop());
  const port = host.port;
  const ownOrigin = `http://127.0.0.1:${port}`;
  const upgrade = { Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
    "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==" };
  const withSecret = { "Sec-WebSocket-Protocol": `jxhost, ${host.secret}` };
  // What a browser would send by itself to every port of 127.0.0.1.
  const cookie = { Cookie: `jxsession=${host.secret}` };

  await t.test("the address carries the secret only in its fragment", () => {
    assert.strictEqual(host.address, `${ownOrigin}/#s=${host.secret}`);
  });

  await t.test("the page's files are served without the secret, and no cookie is ever set", async () => {
    for (const target of ["/", `/?s=${host.secret}`, "/app/app.js", "/app/jxfont.ttf"]) {
      const res = await request(port, target);
      assert.strictEqual(res.status, 200, target);
      assert.strictEqual(res.headers["set-cookie"], undefined, target);
      assert.ok(!res.body.includes(host.secret), target);
    }
  });

  await t.test("control needs the secret where only a script puts it", async () => {
    for (const headers of [{}, cookie, { Authorization: "Bearer wrong" }]) {
      assert.strictEqual((await request(port, "/api/layout", headers)).status, 401, JSON.stringify(headers));
    }
    assert.strictEqual((await request(port, "/api/layout", host.authorization())).status, 200);
    for (const headers of [{}, cookie, { "Sec-WebSocket-Protocol": "jxhost, wrong" }]) {
      const res = await request(port, "/ws", { Origin: ownOrigin, ...upgrade, ...headers });
      assert.strictEqual(res.status, 401, JSON.stringify(headers));
    }
    const own = await request(port, "/ws", { Origin: ownOrigin, ...upgrade, ...withSecret });
    assert.strictEqual(own.status, 101);
    assert.strictEqual(own.headers["sec-websocket-protocol"], "jxhost");
  });

  await t.test("a wrong Host is refused", async () => {
    for (const hostHeader of [`evil.example:${port}`, `127.0.0.1:${port + 1}`, "127.0.0.1"]) {
      const res = await request(port, "/", { ...host.authorization(), Host: hostHeader });
      assert.strictEqual(res.status, 421, hostHeader);
    }
  });

  await t.test("a socket from a foreign origin is refused", async () => {
    const foreign = await request(port, "/ws", { Origin: "http://evil.example", ...upgrade, ...withSecret });
    assert.strictEqual(foreign.status, 403);
    const page = await request(port, "/ws", { Origin: `http://localhost:${port}`, ...upgrade, ...withSecret });
    assert.strictEqual(page.status, 403, "pages may not open the socket");
  });

  await t.test("paths that leave the resource folders are refused", async () => {
    for (const target of ["/app/../../CMakeCache.txt", "/app/%2e%2e/%2e%2e/CMakeCache.txt",
      "/app/..%2f..%2fCMakeCache.txt", "/app/%252e%252e/CMakeCache.txt", "/img/..%5c..%5cjxhost"]) {
      assert.strictEqual((await request(port, target)).status, 404, target);
    }
  });
});

// What another local user's page, served on another port of 127.0.0.1, can
// reach of a running session in the same browser.
function neighbourPage(jxhostPort) {
  return `<!doctype html><script>
(async () => {
  const seen = { cookie: document.cookie, stored: JSON.stringify({ ...sessionStorage, ...localStorage }) };
  try {
    const res = await fetch("http://127.0.0.1:${jxhostPort}/", { credentials: "include" });
    seen.read = await res.text();
  } catch (error) { seen.read = null; }
  seen.socket = await new Promise((resolve) => {
    const events = [];
    const socket = new WebSocket("ws://127.0.0.1:${jxhostPort}/ws");
    socket.onopen = () => events.push("open");
    socket.onmessage = (e) => events.push("message " + e.data);
    socket.onerror = () => events.push("error");
    socket.onclose = () => resolve(events);
  });
  window.seen = seen;
})();
</script>`;
}

test("a page on another loopback port can neither read nor use the session", async (t) => {
  const session = await Session.open();
  t.after(() => session.close());
  const { host, page } = session;

  // The tab took the secret out of its address and keeps it to itself.
  assert.strictEqual(page.url(), `http://127.0.0.1:${host.port}/`);
  assert.strictEqual(await page.evaluate(() => sessionStorage.getItem("jxhost.secret")), host.secret);
  assert.deepStrictEqual(await page.context().cookies(), [], "jxhost sets no cookie");

  const heard = [];
  const neighbour = http.createServer((req, res) => {
    heard.push(JSON.stringify(req.headers));
    res.setHeader("Content-Type", "text/html");
    res.end(neighbourPage(host.port));
  });
  await new Promise((resolve) => neighbour.listen(0, "127.0.0.1", resolve));
  t.after(() => neighbour.close());

  const other = await page.context().newPage();
  await other.goto(`http://127.0.0.1:${neighbour.address().port}/`);
  const seen = await waitFor("the neighbour's page to try", () => other.evaluate(() => window.seen));

  for (const text of [...heard, seen.cookie, seen.stored, seen.read || ""]) {
    assert.ok(!text.includes(host.secret), `the neighbour got the secret: ${text}`);
  }
  assert.strictEqual(seen.read, null, "the neighbour cannot read jxhost's answers");
  assert.ok(!seen.socket.includes("open") && !seen.socket.some((e) => e.startsWith("message")),
    `the neighbour's socket was refused: ${seen.socket}`);
  assert.strictEqual(await page.locator("#status").isHidden(), true, "the session's tab is still in control");
  await session.click("btn_Downloaded");
});

test("the address without its secret gets no control", async (t) => {
  const session = await Session.open();
  t.after(() => session.close());
  const bare = await session.page.context().newPage();
  await bare.goto(`http://127.0.0.1:${session.host.port}/`);
  await bare.locator("#status").filter({ hasText: "密钥" }).waitFor();
  assert.strictEqual(await bare.locator(".jx-window").count(), 0);
  assert.strictEqual(await session.page.locator("#status").isHidden(), true, "the session was not taken over");
});

test("--open hands the browser a page only its owner reads, never the secret", async (t) => {
  const bin = fs.mkdtempSync(path.join(os.tmpdir(), "jxhost-opener-"));
  const runtime = fs.mkdtempSync(path.join(os.tmpdir(), "jxhost-runtime-"));
  t.after(() => fs.rmSync(bin, { recursive: true, force: true }));
  t.after(() => fs.rmSync(runtime, { recursive: true, force: true }));
  // A stand-in for the desktop's opener that records what every local user
  // could see of it.
  const record = path.join(bin, "record");
  fs.writeFileSync(path.join(bin, "xdg-open"),
    `#!/bin/sh\ncat /proc/$$/cmdline > '${record}.part'\nmv '${record}.part' '${record}'\n`, { mode: 0o755 });
  const host = await Host.start({ args: ["--open"],
    env: { PATH: `${bin}:${process.env.PATH}`, XDG_RUNTIME_DIR: runtime } });
  let stopped = false;
  t.after(() => (stopped ? undefined : host.stop()));
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: ["--no-sandbox"] });
  t.after(() => browser.close());

  const argv = (await waitFor("the opener to run", () =>
    fs.existsSync(record) && fs.readFileSync(record, "utf8"))).split("\0").filter(Boolean);
  assert.ok(!argv.join(" ").includes(host.secret), `the opener's arguments hold the secret: ${argv}`);
  assert.ok(!fs.readFileSync(`/proc/${host.proc.pid}/cmdline`, "utf8").includes(host.secret));
  const launcher = argv[argv.length - 1];
  assert.strictEqual(path.dirname(launcher), runtime);
  assert.strictEqual(fs.statSync(launcher).mode & 0o777, 0o600);

  const page = await browser.newPage();
  await page.goto(`file://${launcher}`);
  await page.waitForURL(`http://127.0.0.1:${host.port}/`);
  await page.locator('.jx-window[data-cls="JxMainFrame"] canvas').waitFor();
  await page.close();

  stopped = true;
  await host.stop();
  assert.ok(!fs.existsSync(launcher), "the launcher page goes when jxhost stops");
});

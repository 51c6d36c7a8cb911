"use strict";

const test = require("node:test");
const assert = require("node:assert");
const http = require("node:http");
const { Host, Session, request, waitFor } = require("./fixture");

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

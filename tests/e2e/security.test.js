"use strict";

const test = require("node:test");
const assert = require("node:assert");
const { Host, request } = require("./fixture");

test("the server's safety rules", async (t) => {
  const host = await Host.start();
  t.after(() => host.stop());
  const port = host.port;
  const cookie = host.cookie();
  const ownOrigin = `http://127.0.0.1:${port}`;
  const upgrade = { Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
    "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==" };

  await t.test("nothing is served without the secret", async () => {
    for (const target of ["/", "/app/app.js", "/app/jxfont.ttf", "/?s=wrong", "/api/layout"]) {
      assert.strictEqual((await request(port, target)).status, 401, target);
    }
    const first = await request(port, `/?s=${host.secret}`);
    assert.strictEqual(first.status, 302);
    assert.match(String(first.headers["set-cookie"]), /HttpOnly/);
    assert.strictEqual((await request(port, "/", { Cookie: cookie })).status, 200);
  });

  await t.test("a wrong Host is refused", async () => {
    for (const hostHeader of [`evil.example:${port}`, `127.0.0.1:${port + 1}`, "127.0.0.1"]) {
      assert.strictEqual((await request(port, "/", { Cookie: cookie, Host: hostHeader })).status, 421, hostHeader);
    }
  });

  await t.test("a socket from a foreign origin is refused", async () => {
    const foreign = await request(port, "/ws", { Cookie: cookie, Origin: "http://evil.example", ...upgrade });
    assert.strictEqual(foreign.status, 403);
    const page = await request(port, "/ws", { Cookie: cookie, Origin: `http://localhost:${port}`, ...upgrade });
    assert.strictEqual(page.status, 403, "pages may not open the socket");
    const own = await request(port, "/ws", { Cookie: cookie, Origin: ownOrigin, ...upgrade });
    assert.strictEqual(own.status, 101);
  });

  await t.test("paths that leave the resource folders are refused", async () => {
    for (const target of ["/app/../../CMakeCache.txt", "/app/%2e%2e/%2e%2e/CMakeCache.txt",
      "/app/..%2f..%2fCMakeCache.txt", "/app/%252e%252e/CMakeCache.txt", "/img/..%5c..%5cjxhost"]) {
      assert.strictEqual((await request(port, target, { Cookie: cookie })).status, 404, target);
    }
  });
});

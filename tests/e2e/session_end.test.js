"use strict";
// How the tab takes the end of jxhost: a host that stops on purpose (退出,
// SIGTERM) says goodbye, and the tab says so, offers a reload and stays
// quiet; a host that is lost without a word is asked for again, ever less
// often.

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const { Session, waitFor } = require("./fixture");

// Every connection the tab opens, with the time it opened it.
const COUNT_SOCKETS = () => {
  if (window.top !== window) return;
  const Native = window.WebSocket;
  window.socketTimes = [];
  window.WebSocket = class extends Native {
    constructor(...args) {
      window.socketTimes.push(Date.now());
      super(...args);
    }
  };
};

const socketTimes = (page) => page.evaluate(() => window.socketTimes);
const statusText = (page) => page.evaluate(() => {
  const bar = document.getElementById("status");
  return bar.hidden ? "" : bar.textContent;
});

// Fails when `check` turns false within `ms`: what must stay true for a while.
async function holdsFor(what, check, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (!(await check())) throw new Error(`no longer true: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function expectStoppedAndQuiet(session) {
  const { page } = session;
  await waitFor("the stopped notice", async () => (await statusText(page)).includes("jxhost 已停止"));
  assert.ok(await page.locator("#status button", { hasText: "重新载入" }).isVisible(), "a reload is offered");
  const opened = (await socketTimes(page)).length;
  await holdsFor("no new connection after the goodbye",
    async () => (await socketTimes(page)).length === opened, 3000);
  assert.ok((await statusText(page)).includes("jxhost 已停止"), "the notice stays");
}

test("退出 ends jxhost and the tab says it stopped without reconnecting", async (t) => {
  const session = await Session.open({ args: ["--speed-limit", "0"], initScript: COUNT_SOCKETS });
  t.after(() => session.close());
  const { page } = session;
  await page.locator('#catalogue [data-op="exit"]').click();
  // Downloads that still run make the host ask first.
  await waitFor("the host to exit or to ask", async () => {
    if (session.host.proc.exitCode !== null) return true;
    const layout = await session.layout().catch(() => null);
    if (layout && layout.windows.some((w) => w.cls === "ExitTipDialog")) {
      await session.click("button_yes");
    }
    return false;
  });
  assert.strictEqual(session.host.proc.exitCode, 0);
  await expectStoppedAndQuiet(session);
});

test("a host stopped by SIGTERM says goodbye too", async (t) => {
  const session = await Session.open({ initScript: COUNT_SOCKETS });
  t.after(() => session.close());
  session.host.proc.kill("SIGTERM");
  await expectStoppedAndQuiet(session);
});

test("a host lost without a goodbye is asked for again, ever less often", async (t) => {
  const session = await Session.open({ initScript: COUNT_SOCKETS });
  const { page, host } = session;
  t.after(async () => {
    await session.browser.close();
    fs.rmSync(host.data, { recursive: true, force: true });
  });
  const before = (await socketTimes(page)).length;
  host.proc.kill("SIGKILL");
  await host.ended;
  await waitFor("the reconnecting notice", async () => (await statusText(page)).includes("重新连接"));
  const times = await waitFor("three attempts after the loss", async () => {
    const all = await socketTimes(page);
    return all.length >= before + 3 ? all.slice(before) : null;
  }, 20000);
  const gaps = times.slice(1).map((time, i) => time - times[i]);
  assert.ok(gaps[1] > gaps[0] * 1.5, `the attempts come ever less often: ${gaps.join(", ")} ms`);
  assert.match(await statusText(page), /\d+ 秒后重新连接/, "the tab says when it tries again");
  assert.ok(!(await statusText(page)).includes("已停止"), "a lost host is not a stopped one");
});

"use strict";
// The library without a click: a first start lists what the music folder
// holds, with no scan panel and no added-songs tip, and the local page shows
// the songs when a person goes there.

const test = require("node:test");
const assert = require("node:assert");
const { Session, MUSIC, waitFor } = require("./fixture");

test("a first start lists the music folder's songs without a click", async (t) => {
  const session = await Session.open({ scannedAtStart: true });
  t.after(() => session.close());
  await waitFor("the songs in the library",
    () => new RegExp(`library: ${MUSIC.length} songs`).test(session.host.printed()), 20000);
  assert.ok(!/library: .*working/.test(session.host.printed()), "the look at the roots is no scan of the person's");
  assert.ok(!(await session.layout()).windows.some((w) => w.cls === "RecoTipDialog"), "no added-songs tip");
  await session.click("btn_LocalMusic");
  await waitFor("every song listed", async () => {
    const texts = await session.texts("JxMainFrame");
    return MUSIC.every(([, title]) => texts.some((text) => text.includes(title)));
  });
});

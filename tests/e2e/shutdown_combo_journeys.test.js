"use strict";
// The timed shutdown at a clock time, set by picking the hour and the minute
// in the settings' combo boxes: the plan is stored for that moment; a time
// about a minute ahead counts down and ends in the dry run's line.

const test = require("node:test");
const assert = require("node:assert");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { Session, waitFor } = require("./fixture");

const timeScale = Number(process.env.JX_TIMEOUT_SCALE || 1);

function storedPlan(session) {
  const read = (key) => Number(execFileSync("sqlite3", [path.join(session.host.data, "config.db"),
    `SELECT value FROM config WHERE section = 'Setting' AND key = '${key}';`]).toString().trim() || 0);
  return { type: read("ShowDownType"), time: read("TimingShutDownTime") };
}

const windowShown = async (session, cls) => (await session.layout()).windows.find((w) => w.cls === cls);

// Opens the combo `name` and clicks its item `text` (a number and a unit),
// scrolling the drop-down with the wheel towards it until it is in view.
async function pick(session, name, text) {
  await session.click(name);
  const drop = await session.waitForWindow("ComboWnd");
  const item = await waitFor(`${text} in the drop-down`, async () => {
    const shown = (await session.drawnTexts("ComboWnd", /^\d+/))
      .filter((t) => t.y > drop.y + 6 && t.y < drop.y + drop.h - 6);
    const found = shown.find((t) => t.text === text);
    if (found) return found;
    const below = shown.length && parseInt(text, 10) > parseInt(shown[0].text, 10);
    await session.page.mouse.move(drop.x + drop.w / 2, drop.y + drop.h / 2);
    await session.page.mouse.wheel(0, below ? 40 : -40);
    return null;
  }, 30000 * timeScale);
  await session.clickAt(item.x + 4, item.y, { what: text });
  await waitFor("the drop-down to close", async () => !(await windowShown(session, "ComboWnd")));
  await waitFor(`${name} to show ${text}`, async () =>
    (await session.texts("ShutDownSettingDialog")).includes(text));
}

// The downloading page has the button over its list, or over the empty
// page once its tasks are done.
async function openSettings(session) {
  await session.click("btn_Downloading");
  const name = await waitFor("the shutdown button", async () => {
    for (const button of ["downloadshutdown", "downloadshutdown1"]) {
      if (await session.controlRect(button)) return button;
    }
    return null;
  });
  await session.click(name);
  await session.waitForWindow("ShutDownSettingDialog");
}

async function planAt(session, hour, minute) {
  await openSettings(session);
  await session.click("option_timing");
  await pick(session, "combo_hour", `${hour}时`);
  await pick(session, "combo_minute", `${minute}分`);
  return async () => {
    await session.click("button_comfort");
    await waitFor("the settings to close", async () => !(await windowShown(session, "ShutDownSettingDialog")));
  };
}

test("the timed shutdown at a clock time, in dry-run mode", async (t) => {
  const session = await Session.open({ args: ["--dry-run-shutdown"] });
  t.after(() => session.close());
  const { page } = session;

  await t.test("a time three hours ahead is stored for that moment", async () => {
    const now = new Date();
    const at = new Date(now.getTime() + 3 * 3600 * 1000);
    at.setSeconds(0, 0);
    at.setMinutes(Math.min(59, at.getMinutes() + 7));
    const confirm = await planAt(session, at.getHours(), at.getMinutes());
    // Escape closes the drop-down and leaves the choice as it was.
    await session.click("combo_minute");
    await session.waitForWindow("ComboWnd");
    await session.screenshot("shutdown-minute-drop-down");
    await page.keyboard.press("Escape");
    await waitFor("the drop-down to close", async () => !(await windowShown(session, "ComboWnd")));
    assert.ok((await windowShown(session, "ShutDownSettingDialog")), "the settings stay open");
    await confirm();
    const plan = await waitFor("the plan stored", () => {
      const stored = storedPlan(session);
      return stored.type === 1 ? stored : null;
    });
    assert.strictEqual(plan.time, at.getTime() / 1000, "the chosen clock time, today or tomorrow");
    assert.ok(!(await windowShown(session, "ShutDownTipDialog")), "no countdown hours ahead");
  });

  await t.test("the settings show the stored time again", async () => {
    await openSettings(session);
    const stored = new Date(storedPlan(session).time * 1000);
    const texts = await session.texts("ShutDownSettingDialog");
    assert.ok(texts.includes(`${stored.getHours()}时`) && texts.includes(`${stored.getMinutes()}分`), texts.join(" "));
    await page.keyboard.press("Escape");
    await waitFor("the settings to close", async () => !(await windowShown(session, "ShutDownSettingDialog")));
  });

  await t.test("a time about a minute ahead counts down and ends in the dry run", async () => {
    // The first whole minute 50 s ahead or more: still more than 30 s ahead
    // once the combos are picked, so that it is today's.
    const at = new Date(Math.ceil((Date.now() + 50 * 1000) / 60000) * 60000);
    const confirm = await planAt(session, at.getHours(), at.getMinutes());
    await confirm();
    await waitFor("the plan stored", () => storedPlan(session).time === at.getTime() / 1000);
    const untilCountdown = at.getTime() - 30 * 1000 - Date.now();
    await waitFor("the countdown", () => windowShown(session, "ShutDownTipDialog"),
      untilCountdown + 20000 * timeScale);
    const said = await waitFor("the count", async () =>
      (await session.texts("ShutDownTipDialog")).join("").match(/Jx音乐将在(\d+)秒后帮您自动关机/));
    assert.ok(Number(said[1]) <= 30, said[0]);
    await session.screenshot("shutdown-clock-countdown");
    await waitFor("the dry run's line", () =>
      /jxhost: dry run: the computer would power off now/.test(session.host.printed()), 45000 * timeScale);
    await page.locator(".jx-notice", { hasText: "演示运行" }).waitFor({ timeout: 10000 * timeScale });
    assert.deepStrictEqual(storedPlan(session), { type: 0, time: 0 }, "the plan ends with the shutdown");
    assert.strictEqual(session.host.proc.exitCode, null, "the host runs on");
  });
});

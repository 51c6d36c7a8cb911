"use strict";

const test = require("node:test");
const assert = require("node:assert");
const { Session } = require("./fixture");

// The host lays text out with FreeType; the browser draws it with the web
// font made from the same face. Kerning off (and bold as one pixel of
// letter spacing) keeps the widths equal, so an ellipsis or a text placed
// after a measured one lands where the host put it.
const SAMPLES = ["下载中(3)", "晴天 - 周杰伦", "Hello, World!", "AVAWAY To", "200.00KB/s",
  "等待中...", "全部开始", "MP3 音频文件(*.mp1;*.mp2;*.mp3)", "Jx音乐", "office ffl",
  "1234567890", "平凡之路 - 朴树", "Tokyo Yo", "WA Te"];
const FONTS = ["Default.FontName", "Main.Title"];

test("the browser's text widths equal the host's measurement", async (t) => {
  const session = await Session.open();
  t.after(() => session.close());
  for (const font of FONTS) {
    for (const text of SAMPLES) {
      const host = await session.host.query("measure", { text, font });
      const drawn = await session.page.evaluate(({ text, size, bold }) => {
        const ctx = document.createElement("canvas").getContext("2d");
        ctx.font = `${bold ? "bold " : ""}${size}px JxFont`;
        ctx.fontKerning = "none";
        ctx.letterSpacing = bold ? "1px" : "0px";
        return ctx.measureText(text).width;
      }, { text, size: host.size, bold: host.bold });
      assert.strictEqual(Math.ceil(drawn - 1e-6), host.w, `${font} "${text}": drawn ${drawn}, host ${host.w}`);
    }
  }
});

// The browser side of jxhost's front end. It draws what the host sends (one
// canvas per top-level window, replaying the host's draw operations), sends
// the pointer and the keyboard back, lays real text boxes over focused edits,
// shows the host's questions (message boxes, pickers, menus) and hosts the
// page views as iframes. The host does all layout; nothing here measures.
"use strict";

const desktop = document.getElementById("desktop");
const statusBar = document.getElementById("status");
const FONT_FAMILY = "JxFont";

const windows = new Map();   // id -> {el, canvas, info, ops}
const views = new Map();     // id -> {iframe, state, ready, timer, origin}
const prompts = new Map();   // id -> element
const images = new Map();    // name -> HTMLImageElement
let socket = null;
let replaced = false;
// The host said goodbye: it ended on purpose, and there is nobody to reach.
let stopped = false;
let reconnectDelay = 0;
let tooltip = null;
let balloon = null;
let activeWindow = 0;
let pendingMove = null;

const PAGE_READY_TIMEOUT_MS = 10000;
// A host lost without a goodbye is asked for again, ever less often.
const RECONNECT_FIRST_MS = 1000;
const RECONNECT_MAX_MS = 30000;
// The close code of a host that ends on purpose.
const CLOSE_NORMAL = 1000;

function send(message) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
}

function showStatus(text) {
  statusBar.textContent = text;
  statusBar.hidden = !text;
}

function showStopped() {
  stopped = true;
  showStatus("jxhost 已停止。");
  const reload = document.createElement("button");
  reload.textContent = "重新载入";
  reload.onclick = () => location.reload();
  statusBar.append(" ", reload);
}

function colour(argb) {
  const a = ((argb >>> 24) & 255) / 255;
  return `rgba(${(argb >>> 16) & 255},${(argb >>> 8) & 255},${argb & 255},${a})`;
}

// ---- Drawing -------------------------------------------------------------

function image(name, redraw) {
  let entry = images.get(name);
  if (!entry) {
    entry = new Image();
    entry.waiters = new Set();
    entry.onload = () => { for (const w of entry.waiters) w(); entry.waiters.clear(); };
    entry.onerror = () => { entry.failed = true; entry.waiters.clear(); };
    entry.src = "/img/" + encodeURIComponent(name);
    images.set(name, entry);
  }
  if (!entry.complete && !entry.failed) entry.waiters.add(redraw);
  return entry.complete && !entry.failed && entry.naturalWidth > 0 ? entry : null;
}

function setFont(ctx, size, style) {
  ctx.font = `${style & 1 ? "bold " : ""}${size}px ${FONT_FAMILY}`;
  ctx.fontKerning = "none";
  // The host measures its synthetic bold one pixel wider per character.
  ctx.letterSpacing = style & 1 ? "1px" : "0px";
}

function replay(win) {
  const { canvas, ops, info } = win;
  if (!ops) return;
  const ratio = window.devicePixelRatio || 1;
  const width = info.w, height = info.h;
  if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
  }
  const ctx = canvas.getContext("2d");
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  ctx.clearRect(0, 0, width, height);
  ctx.textBaseline = "alphabetic";
  let clips = 0;
  for (const op of ops) {
    switch (op[0]) {
      case "f":
        ctx.fillStyle = colour(op[5]);
        ctx.fillRect(op[1], op[2], op[3], op[4]);
        break;
      case "i": {
        const img = image(op[1], () => replay(win));
        if (img) ctx.drawImage(img, op[2], op[3], op[4], op[5]);
        break;
      }
      case "c":
        ctx.save();
        ctx.beginPath();
        ctx.rect(op[1], op[2], op[3], op[4]);
        ctx.clip();
        ++clips;
        break;
      case "p":
        if (clips > 0) { ctx.restore(); --clips; }
        break;
      case "t": {
        const [, x, top, lineHeight, text, size, style, argb] = op;
        setFont(ctx, size, style);
        const m = ctx.measureText(text);
        const ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
        const baseline = top + (lineHeight - (ascent + descent)) / 2 + ascent;
        ctx.fillStyle = colour(argb);
        ctx.fillText(text, x, baseline);
        if (style & 2) ctx.fillRect(x, Math.round(baseline + 1), m.width, 1);
        break;
      }
    }
  }
  while (clips-- > 0) ctx.restore();
}

function onFrame(message) {
  const win = windows.get(message.win);
  if (win) {
    win.ops = message.ops;
    win.info.w = message.w;
    win.info.h = message.h;
    replay(win);
  }
  send({ t: "ack", win: message.win, seq: message.seq });
}

// ---- Windows and their input ---------------------------------------------

// Blocked windows are the host's to refuse: the layout may lag behind.
function pointerEvent(win, kind, event, extra) {
  const rect = win.canvas.getBoundingClientRect();
  const message = Object.assign({ t: "mouse", win: win.info.id, kind,
    x: Math.round(event.clientX - rect.left), y: Math.round(event.clientY - rect.top) }, extra);
  if (kind === "move") {
    // One move per animation frame is enough.
    if (!pendingMove) {
      // A button press may have sent the move already.
      requestAnimationFrame(() => { if (pendingMove) send(pendingMove); pendingMove = null; });
    }
    pendingMove = message;
    return;
  }
  if (pendingMove) { send(pendingMove); pendingMove = null; }
  send(message);
}

function createWindow(info) {
  const el = document.createElement("div");
  el.className = "jx-window";
  el.dataset.cls = info.cls;
  const canvas = document.createElement("canvas");
  const dim = document.createElement("div");
  dim.className = "jx-dim";
  el.append(canvas, dim);
  const win = { el, canvas, info, ops: null, input: null };
  canvas.addEventListener("mousemove", (e) => pointerEvent(win, "move", e));
  canvas.addEventListener("mousedown", (e) => {
    e.preventDefault();
    // The press keeps the browser from moving the keyboard, so take it back
    // from a text box or a page view here: Delete and Escape are the host's.
    const focused = document.activeElement;
    if (focused && (focused.classList.contains("jx-input") || focused.tagName === "IFRAME")) {
      focused.blur();
    }
    activeWindow = win.info.id;
    if (e.button === 0) pointerEvent(win, "down", e);
    if (e.button === 2) pointerEvent(win, "rdown", e);
  });
  canvas.addEventListener("mouseup", (e) => { if (e.button === 0) pointerEvent(win, "up", e); });
  canvas.addEventListener("dblclick", (e) => pointerEvent(win, "dbl", e));
  canvas.addEventListener("mouseleave", (e) => pointerEvent(win, "move", e));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    pointerEvent(win, "wheel", e, { dy: Math.round(e.deltaY) });
  }, { passive: false });
  desktop.appendChild(el);
  windows.set(info.id, win);
  return win;
}

function updateInput(win) {
  const box = win.info.input;
  if (!box) {
    if (win.input) { win.input.remove(); win.input = null; }
    return;
  }
  let input = win.input;
  if (!input || input.dataset.kind !== box.kind || input.dataset.name !== box.name) {
    if (input) input.remove();
    input = document.createElement("input");
    input.className = "jx-input";
    input.dataset.kind = box.kind;
    input.dataset.name = box.name;
    input.addEventListener("input", () => send({ t: "text", win: win.info.id, value: input.value }));
    const done = () => send({ t: "textDone", win: win.info.id });
    input.addEventListener("keydown", (e) => {
      if (e.key === "Enter") { e.preventDefault(); send({ t: "key", win: win.info.id, key: "Enter" }); done(); }
      if (e.key === "Escape") { e.preventDefault(); send({ t: "key", win: win.info.id, key: "Escape" }); }
    });
    input.addEventListener("blur", done);
    input.value = box.text;
    win.el.appendChild(input);
    win.input = input;
    setTimeout(() => input.focus(), 0);
  } else if (document.activeElement !== input) {
    input.value = box.text;
  }
  Object.assign(input.style, { left: box.x + "px", top: box.y + "px", width: box.w + "px",
    height: box.h + "px", fontSize: box.size + "px" });
}

function onLayout(message) {
  const seen = new Set();
  message.windows.forEach((info, order) => {
    seen.add(info.id);
    const win = windows.get(info.id) || createWindow(info);
    const resized = win.info.w !== info.w || win.info.h !== info.h;
    win.info = info;
    Object.assign(win.el.style, { left: info.x + "px", top: info.y + "px", width: info.w + "px",
      height: info.h + "px", zIndex: String((info.topmost ? 1000 : 0) + order + 1),
      opacity: String(info.alpha / 255) });
    win.el.classList.toggle("blocked", info.dimmed);
    if (info.active) activeWindow = info.id;
    if (resized) replay(win);
    updateInput(win);
  });
  for (const [id, win] of windows) {
    if (!seen.has(id)) { win.el.remove(); windows.delete(id); }
  }
  for (const view of views.values()) placeView(view);
  desktop.style.cursor = message.cursor;
  showBalloon(message.balloon);
}

function onToolTip(message) {
  if (tooltip) { tooltip.remove(); tooltip = null; }
  const win = windows.get(message.win);
  if (!message.text || !win) return;
  tooltip = document.createElement("div");
  tooltip.className = "jx-tooltip";
  tooltip.textContent = message.text;
  tooltip.style.left = win.info.x + message.x + 12 + "px";
  tooltip.style.top = win.info.y + message.y + 18 + "px";
  desktop.appendChild(tooltip);
}

function showBalloon(state) {
  if (balloon) { balloon.remove(); balloon = null; }
  if (!state) return;
  balloon = document.createElement("div");
  balloon.className = "jx-balloon";
  const title = document.createElement("b");
  title.textContent = state.title;
  const body = document.createElement("div");
  body.textContent = state.body;
  balloon.append(title, body);
  balloon.style.left = state.x + "px";
  balloon.style.top = state.y + 8 + "px";
  desktop.appendChild(balloon);
}

document.addEventListener("keydown", (e) => {
  if (e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement) return;
  // Escape closes an open popup menu, as on the desktop.
  const menu = e.key === "Escape" && document.querySelector(".jx-menu[data-prompt]");
  if (menu) { answer(Number(menu.dataset.prompt), 0); return; }
  if (!["Escape", "Delete", "Enter", "ArrowUp", "ArrowDown"].includes(e.key) || !activeWindow) return;
  if (e.key.startsWith("Arrow")) e.preventDefault();
  const win = windows.get(activeWindow);
  if (!win) return;
  send({ t: "key", win: activeWindow, key: e.key });
});

// ---- Page views ----------------------------------------------------------

function placeView(view) {
  const state = view.state;
  const win = windows.get(state.win);
  if (!win) { view.iframe.remove(); return; }
  if (view.iframe.parentNode !== win.el) win.el.appendChild(view.iframe);
  Object.assign(view.iframe.style, { left: state.x + "px", top: state.y + "px",
    width: state.w + "px", height: state.h + "px",
    display: state.shown && state.src ? "block" : "none" });
}

function onView(state) {
  let view = views.get(state.id);
  if (!view) {
    const iframe = document.createElement("iframe");
    iframe.setAttribute("sandbox", "allow-scripts allow-same-origin allow-forms");
    iframe.dataset.view = state.id;
    view = { iframe, state, ready: false, timer: 0, origin: "" };
    views.set(state.id, view);
  }
  const navigated = view.state.src !== state.src || !view.iframe.src;
  view.state = state;
  if (navigated && state.src) {
    view.ready = false;
    view.origin = new URL(state.src).origin;
    view.iframe.src = state.src;
    clearTimeout(view.timer);
    const url = state.url;
    view.timer = setTimeout(() => {
      if (!view.ready) send({ t: "loadError", view: state.id, url });
    }, PAGE_READY_TIMEOUT_MS);
  }
  placeView(view);
}

function onViewGone(message) {
  const view = views.get(message.id);
  if (!view) return;
  clearTimeout(view.timer);
  view.iframe.remove();
  views.delete(message.id);
}

function viewOfSource(source) {
  for (const [id, view] of views) {
    if (view.iframe.contentWindow === source) return [id, view];
  }
  return [0, null];
}

// The host's own pages; an outside address shown in a view may not call.
const PAGE_ORIGIN = `${location.protocol}//localhost:${location.port}`;

window.addEventListener("message", (e) => {
  const [id, view] = viewOfSource(e.source);
  // Only the frame itself, from the origin it was loaded from, speaks for it.
  if (!view || e.origin !== view.origin || e.origin !== PAGE_ORIGIN) return;
  if (!e.data || typeof e.data !== "object") return;
  if (e.data.jx === "ready") {
    view.ready = true;
    clearTimeout(view.timer);
  } else if (e.data.jx === "call" && typeof e.data.text === "string") {
    send({ t: "call", view: id, call: e.data.id | 0, text: e.data.text });
  }
});

function postToView(viewId, message) {
  const view = views.get(viewId);
  if (view && view.iframe.contentWindow) view.iframe.contentWindow.postMessage(message, view.origin);
}

// ---- Questions from the host ---------------------------------------------

function ownerRect(ownerId) {
  const win = windows.get(ownerId);
  if (win) return { x: win.info.x, y: win.info.y, w: win.info.w, h: win.info.h };
  return { x: 0, y: 0, w: window.innerWidth, h: window.innerHeight };
}

function answer(id, value) {
  send({ t: "answer", id, value });
}

function boxFrame(prompt, title, onClose) {
  const back = document.createElement("div");
  back.className = "jx-modal-back";
  const box = document.createElement("div");
  box.className = "jx-box";
  box.dataset.prompt = prompt.id;
  box.dataset.kind = prompt.kind;
  const caption = document.createElement("div");
  caption.className = "jx-caption";
  const titleText = document.createElement("span");
  titleText.textContent = title;
  const close = document.createElement("button");
  close.textContent = "×";
  close.title = "关闭";
  close.addEventListener("click", onClose);
  caption.append(titleText, close);
  box.appendChild(caption);
  back.appendChild(box);
  desktop.appendChild(back);
  prompts.set(prompt.id, back);
  return { back, box };
}

function centre(box, ownerId) {
  const area = ownerRect(ownerId);
  const width = box.offsetWidth, height = box.offsetHeight;
  box.style.left = Math.max(0, area.x + (area.w - width) / 2) + "px";
  box.style.top = Math.max(0, area.y + (area.h - height) / 2) + "px";
}

function buttonRow(buttons) {
  const row = document.createElement("div");
  row.className = "jx-buttons";
  for (const [text, onClick] of buttons) {
    const button = document.createElement("button");
    button.textContent = text;
    button.addEventListener("click", onClick);
    row.appendChild(button);
  }
  return row;
}

function showMessageBox(prompt) {
  const { box } = boxFrame(prompt, prompt.caption, () => answer(prompt.id, null));
  const body = document.createElement("div");
  body.className = "jx-body";
  body.textContent = prompt.text;
  box.appendChild(body);
  box.appendChild(buttonRow(prompt.buttons.map((b) => [b.text, () => answer(prompt.id, b.code)])));
  centre(box, prompt.owner);
}

function showPicker(prompt) {
  const picking = prompt.kind === "files";
  const title = picking ? "打开" : prompt.title || "浏览文件夹";
  const { box } = boxFrame(prompt, title, () => answer(prompt.id, null));
  box.classList.add("jx-picker");
  const body = document.createElement("div");
  body.className = "jx-body";
  const path = document.createElement("input");
  path.className = "jx-path";
  const list = document.createElement("ul");
  body.append(path, list);
  let filter = null;
  if (picking) {
    filter = document.createElement("select");
    prompt.filters.forEach((f, i) => filter.add(new Option(f.label, String(i))));
    filter.addEventListener("change", () => listFolder(prompt.current));
    body.appendChild(filter);
  }
  box.appendChild(body);
  const selected = (query) => [...list.querySelectorAll(query)].map((li) => li.dataset.path);
  box.appendChild(buttonRow([
    [picking ? "打开" : "确定", () => {
      if (picking) {
        answer(prompt.id, { paths: selected("li.selected:not(.folder)") });
      } else {
        const chosen = selected("li.selected.folder")[0];
        answer(prompt.id, { path: chosen || prompt.current });
      }
    }],
    ["取消", () => answer(prompt.id, null)],
  ]));
  path.addEventListener("keydown", (e) => { if (e.key === "Enter") listFolder(path.value); });
  function listFolder(folder) {
    // The folder picker lists folders only.
    let patterns = [];
    if (picking) patterns = prompt.filters.length ? prompt.filters[Number(filter.value) || 0].patterns : ["*.*"];
    send({ t: "listFolder", id: prompt.id, path: folder, patterns });
  }
  prompt.render = (listing) => {
    if (listing.error) { showNotice(listing.error); return; }
    prompt.current = listing.path;
    path.value = listing.path;
    list.textContent = "";
    const entries = [{ name: "..", folder: true, path: listing.parent }].concat(
      listing.entries.map((e) => ({ ...e, path: listing.path.replace(/\/$/, "") + "/" + e.name })));
    let anchor = -1;
    entries.forEach((entry, index) => {
      const li = document.createElement("li");
      li.textContent = entry.name;
      li.dataset.path = entry.path;
      if (entry.folder) li.classList.add("folder");
      li.addEventListener("click", (e) => {
        const items = [...list.children];
        if (picking && e.shiftKey && anchor >= 0) {
          const [from, to] = [Math.min(anchor, index), Math.max(anchor, index)];
          items.forEach((item, i) => item.classList.toggle("selected", i >= from && i <= to));
        } else if (picking && (e.ctrlKey || e.metaKey)) {
          li.classList.toggle("selected");
          anchor = index;
        } else {
          items.forEach((item) => item.classList.remove("selected"));
          li.classList.add("selected");
          anchor = index;
        }
      });
      li.addEventListener("dblclick", () => { if (entry.folder) listFolder(entry.path); });
      list.appendChild(li);
    });
  };
  listFolder(prompt.start);
  centre(box, prompt.owner);
}

function menuElement(prompt, items) {
  const menu = document.createElement("div");
  menu.className = "jx-menu";
  for (const item of items) {
    if (item.separator) {
      const line = document.createElement("div");
      line.className = "jx-separator";
      menu.appendChild(line);
      continue;
    }
    const entry = document.createElement("div");
    entry.className = "jx-item";
    entry.textContent = item.text;
    entry.dataset.id = item.id;
    if (!item.enabled) entry.classList.add("disabled");
    if (item.items.length) {
      entry.classList.add("sub");
      entry.appendChild(menuElement(prompt, item.items));
    } else if (item.enabled) {
      entry.addEventListener("click", (e) => { e.stopPropagation(); answer(prompt.id, item.id); });
    }
    menu.appendChild(entry);
  }
  return menu;
}

function showMenu(prompt) {
  const back = document.createElement("div");
  back.className = "jx-modal-back";
  back.addEventListener("mousedown", (e) => { if (e.target === back) answer(prompt.id, 0); });
  back.addEventListener("contextmenu", (e) => { e.preventDefault(); if (e.target === back) answer(prompt.id, 0); });
  const menu = menuElement(prompt, prompt.items);
  menu.dataset.prompt = prompt.id;
  menu.style.left = prompt.x + "px";
  menu.style.top = prompt.y + "px";
  back.appendChild(menu);
  desktop.appendChild(back);
  prompts.set(prompt.id, back);
}

function onPrompt(prompt) {
  if (prompts.has(prompt.id)) return;
  onToolTip({ text: "" });
  if (prompt.kind === "message") showMessageBox(prompt);
  else if (prompt.kind === "folder" || prompt.kind === "files") showPicker(prompt);
  else if (prompt.kind === "menu") showMenu(prompt);
  const el = prompts.get(prompt.id);
  if (el) el.prompt = prompt;
  // Dimmed at once; the next layout says the same.
  const owner = windows.get(prompt.owner);
  if (owner && prompt.kind !== "menu") owner.el.classList.add("blocked");
}

function onPromptDone(message) {
  const el = prompts.get(message.id);
  if (el) el.remove();
  prompts.delete(message.id);
  for (const win of windows.values()) win.el.classList.toggle("blocked", win.info.dimmed);
}

function showNotice(text) {
  const notice = document.createElement("div");
  notice.className = "jx-notice";
  notice.textContent = text;
  document.body.appendChild(notice);
  setTimeout(() => notice.remove(), 6000);
}

// ---- The tray -------------------------------------------------------------

// The player's icon in the notification area while the main window is in
// the tray (mode 4); clicking it brings the window back. Its strip along
// the bottom is not part of the work area, so that tips stand above it as
// they stand above a task bar.
const WINDOW_MODE_TRAY = 4;
const trayBar = document.createElement("div");
trayBar.id = "tray-bar";
trayBar.hidden = true;
const trayIcon = document.createElement("button");
trayIcon.id = "tray-icon";
trayIcon.title = "Jx音乐 - 点击显示主窗口";
trayIcon.textContent = "♪";
trayIcon.addEventListener("click", () => send({ t: "windowMode", mode: 0 }));
trayBar.appendChild(trayIcon);
document.body.appendChild(trayBar);

function sendViewport() {
  const bar = trayBar.hidden ? 0 : trayBar.offsetHeight;
  send({ t: "viewport", w: window.innerWidth, h: window.innerHeight - bar });
}

function onWindowMode(message) {
  document.body.dataset.windowMode = String(message.mode);
  const hidden = message.mode !== WINDOW_MODE_TRAY;
  if (trayBar.hidden === hidden) return;
  trayBar.hidden = hidden;
  sendViewport();
}

// ---- The connection ------------------------------------------------------

function reset() {
  for (const win of windows.values()) win.el.remove();
  windows.clear();
  for (const view of views.values()) { clearTimeout(view.timer); view.iframe.remove(); }
  views.clear();
  for (const el of prompts.values()) el.remove();
  prompts.clear();
  showBalloon(null);
  onWindowMode({ mode: 0 });
}

const handlers = {
  hello: () => {
    reconnectDelay = 0;
    reset();
    showStatus("");
    sendViewport();
  },
  layout: onLayout,
  frame: onFrame,
  tooltip: onToolTip,
  view: onView,
  viewGone: onViewGone,
  js: (m) => postToView(m.view, { jx: "js", function: m.function, argument: m.argument }),
  callResult: (m) => postToView(m.view, { jx: "result", id: m.call, result: m.result }),
  prompt: onPrompt,
  promptDone: onPromptDone,
  folder: (m) => { const el = prompts.get(m.id); if (el && el.prompt.render) el.prompt.render(m); },
  sound: (m) => { new Audio(m.url).play().catch(() => showNotice("♪ " + m.url)); },
  notice: (m) => showNotice(m.text),
  windowMode: onWindowMode,
  open: (m) => { if (/^https?:\/\//.test(m.url)) window.open(m.url, "_blank", "noopener"); },
  replaced: () => { replaced = true; showStatus("另一个标签页已接管了 jxhost。"); },
  bye: showStopped,
};

// For the host's own pages beside the main window.
window.jxApp = { send, handlers, WINDOW_MODE_TRAY };

// The run's secret comes in the address's fragment ("#s=..."), which the
// browser never sends over HTTP. The tab keeps it to itself (a reload finds
// it again) and takes it out of the address bar; only the socket is given it.
const SECRET_KEY = "jxhost.secret";
function takeSecret() {
  const given = new URLSearchParams(location.hash.slice(1)).get("s");
  if (given && /^[0-9a-f]+$/.test(given)) {
    sessionStorage.setItem(SECRET_KEY, given);
    history.replaceState(null, "", location.pathname + location.search);
  }
  return sessionStorage.getItem(SECRET_KEY);
}
const secret = takeSecret();

function connect() {
  socket = new WebSocket(`ws://${location.host}/ws`, ["jxhost", secret]);
  socket.onmessage = (e) => {
    const message = JSON.parse(e.data);
    const handler = handlers[message.t];
    if (handler) handler(message);
  };
  socket.onclose = (e) => {
    if (replaced || stopped) return;
    if (e.code === CLOSE_NORMAL) {
      showStopped();
      return;
    }
    reconnectDelay = Math.min(reconnectDelay ? reconnectDelay * 2 : RECONNECT_FIRST_MS, RECONNECT_MAX_MS);
    showStatus(`与 jxhost 的连接已断开，${reconnectDelay / 1000} 秒后重新连接…`);
    setTimeout(connect, reconnectDelay);
  };
}

window.addEventListener("resize", () => {
  sendViewport();
  // Zooming changes the device pixel ratio.
  for (const win of windows.values()) replay(win);
});
document.fonts.load(`12px ${FONT_FAMILY}`).finally(() => {
  if (secret) connect();
  else showStatus("这个地址缺少本次运行的密钥：请打开 jxhost 打印的完整地址。");
});

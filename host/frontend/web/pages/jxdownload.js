// JxDownload: what the two download dialog pages share. The dialog answers
// the page calls; this file reads its answers, builds the download calls
// and runs the account line and the save folder with its popup.
//
//   JxDownload.readMusicList() -> Promise<songs|null>   ("DGetMusicListInfo")
//   JxDownload.downloadCall(kind, items, folder)         "DDownload?n=..&pos=..&s1=.."
//   new JxDownload.SaveFolder(element)                   "DGetSavePosition", "DSelectPosition"...
//   new JxDownload.Account(element)                      "UserState?", "UserLogin?", "UserReg?"
//   JxDownload.showPhoneButton(button, hasSongs)         "DPhoneStatus"
"use strict";
(function () {
  // Quality levels as the dialogs name them; the names travel in the calls.
  const LEVELS = [
    { level: 0, name: "流畅音质", format: "WMA" },
    { level: 1, name: "高品音质", format: "MP3 128K" },
    { level: 2, name: "超品音质", format: "MP3 320K" },
    { level: 3, name: "无损音质", format: "APE", vip: true },
    { level: 4, name: "高清画质", format: "MKV", vip: true },
  ];
  // The download module's own history entry that clears the history.
  const CLEAR_HISTORY = "清除历史记录";
  const FORMAT_POLL_MS = 500;
  const FORMAT_POLL_TRIES = 20;

  function levelOfName(name) {
    const found = LEVELS.find((entry) => entry.name === name);
    return found ? found.level : -1;
  }

  // The dialogs send texts as URL-encoded UTF-8; a broken escape keeps the
  // text as it came rather than losing it.
  function decode(text) {
    if (typeof text !== "string") return "";
    try {
      return decodeURIComponent(text);
    } catch (error) {
      console.warn("JxDownload: not URL-encoded:", text);
      return text;
    }
  }

  function parseJson(text, what) {
    if (!text) return null;
    try {
      return JSON.parse(text);
    } catch (error) {
      console.warn(`JxDownload: ${what} is not JSON:`, text);
      return null;
    }
  }

  function formatsOf(list) {
    if (!Array.isArray(list)) return null;
    return list
      .filter((entry) => entry && typeof entry.name === "string")
      .map((entry) => ({ level: levelOfName(entry.name), name: entry.name, size: String(entry.size || "") }))
      .filter((entry) => entry.level >= 0);
  }

  function songOf(entry) {
    return {
      name: decode(entry.name), rid: decode(entry.rid), artist: decode(entry.artist),
      album: decode(entry.album), artistId: String(entry.artistid || ""), albumId: String(entry.albumid || ""),
      musicFormats: formatsOf(entry.musicformat), mvFormats: formatsOf(entry.mvformat),
    };
  }

  async function readMusicList() {
    const json = parseJson(await JxBridge.call("DGetMusicListInfo"), "the song list");
    if (!json || !Array.isArray(json.musiclist)) return null;
    return json.musiclist.filter((entry) => entry && typeof entry === "object").map(songOf);
  }

  // Reads the list again while `missing(songs)` holds (the formats arrive
  // after the dialog opens); calls `update` with every answer.
  async function pollMusicList(missing, update) {
    for (let tries = 0; tries < FORMAT_POLL_TRIES; ++tries) {
      await new Promise((resolve) => setTimeout(resolve, FORMAT_POLL_MS));
      const songs = await readMusicList();
      if (!songs) return;
      update(songs);
      if (!missing(songs)) return;
    }
  }

  // One song item: name, artist, album, RID, two unused fields, quality.
  function songItem(song, qualityName) {
    return encodeURIComponent([song.name, song.artist, song.album, song.rid, "", "", qualityName].join("\t"));
  }

  // kind is "DDownload" or "DToPhone"; items are {song, quality name}.
  function downloadCall(kind, items, folder) {
    const parts = [`n=${items.length}`, `pos=${encodeURIComponent(folder)}`];
    items.forEach((item, index) => parts.push(`s${index + 1}=${songItem(item.song, item.quality)}`));
    return `${kind}?${parts.join("&")}`;
  }

  // The best level at or below `wanted` that `offered` holds, else the
  // lowest offered one.
  function chooseLevel(wanted, offered) {
    const levels = offered.slice().sort((a, b) => a - b);
    if (!levels.length) return wanted;
    const below = levels.filter((level) => level <= wanted);
    return below.length ? below[below.length - 1] : levels[0];
  }

  async function storedLevel() {
    const level = parseInt(await JxBridge.call("DHQConfig?type=get"), 10);
    return Number.isInteger(level) && level >= 0 && level <= 4 ? level : 1;
  }

  function rememberLevel(level) {
    JxBridge.call(`DHQConfig?type=set&hq=${level}`);
  }

  // The to-phone button works only with a phone connected and songs to send.
  async function showPhoneButton(button, hasSongs) {
    const connected = (await JxBridge.call("DPhoneStatus")) === "1";
    const off = !connected || !hasSongs;
    button.dataset.off = off ? "1" : "0";
    button.disabled = off;
    button.title = connected ? "" : "请先连接手机";
  }

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // The save folder line: the folder used last, the history popup, the
  // folder picker of the dialog ("downSavePostion" brings its choice back).
  class SaveFolder {
    constructor(root) {
      this.root = root;
      this.folder = "";
      root.replaceChildren();
      root.classList.add("folder");
      this.path = element("div", "folder-path");
      const more = element("button", "folder-more", "▼");
      more.title = "最近使用的文件夹";
      more.dataset.name = "folder-more";
      const change = element("a", "folder-change link", "更改目录");
      change.dataset.name = "folder-change";
      this.popup = element("ul", "folder-popup hidden");
      root.append(element("span", "folder-label", "保存到："), this.path, more, change, this.popup);
      more.addEventListener("click", (e) => { e.stopPropagation(); this.togglePopup(); });
      change.addEventListener("click", () => { this.closePopup(); JxBridge.call("DSelectPosition"); });
      document.addEventListener("click", () => this.closePopup());
      JxBridge.on("downSavePostion", (folder) => this.set(String(folder || "")));
    }

    set(folder) {
      this.folder = folder;
      this.path.textContent = folder || "请选择文件夹";
      this.path.title = folder;
    }

    async load() {
      this.history = [];
      let fallback = "";
      const json = parseJson(await JxBridge.call("DGetSavePosition"), "the folder list");
      for (const entry of (json && Array.isArray(json.position)) ? json.position : []) {
        if (!entry || typeof entry !== "object") continue;
        if (typeof entry.pos === "string") {
          const folder = decode(entry.pos);
          if (folder && folder !== CLEAR_HISTORY && !this.history.includes(folder)) this.history.push(folder);
        } else if (typeof entry.defaultpos === "string") {
          fallback = decode(entry.defaultpos);
        }
      }
      this.defaultFolder = fallback;
      this.set(this.history[0] || fallback);
    }

    togglePopup() {
      if (!this.popup.classList.contains("hidden")) return this.closePopup();
      this.popup.replaceChildren();
      const folders = this.history.slice();
      if (this.defaultFolder && !folders.includes(this.defaultFolder)) folders.push(this.defaultFolder);
      for (const folder of folders) {
        const item = element("li", "", folder);
        item.title = folder;
        item.addEventListener("click", () => { this.set(folder); this.closePopup(); });
        this.popup.append(item);
      }
      if (this.history.length) {
        const clear = element("li", "clear", CLEAR_HISTORY);
        clear.addEventListener("click", async () => {
          this.closePopup();
          await JxBridge.call("DClearPosition");
          await this.load();
        });
        this.popup.append(clear);
      }
      this.popup.classList.toggle("hidden", !this.popup.children.length);
    }

    closePopup() { this.popup.classList.add("hidden"); }
  }

  // The account line: who is logged in, or links to log in and register.
  // The user text carries more than the page shows; only names are read.
  class Account {
    constructor(root) {
      this.root = root;
      root.classList.add("account");
      JxBridge.on("downOnLogin", (query) => this.show(String(query || "")));
      JxBridge.on("downOnLogout", () => this.show(""));
    }

    async load() { this.show(await JxBridge.call("UserState?")); }

    show(query) {
      const values = new URLSearchParams(query);
      const name = values.get("nickname") || values.get("name");
      this.root.replaceChildren();
      if (values.get("uid") && name) {
        this.root.append(element("span", "", `您好，${name}`));
        return;
      }
      const login = element("a", "link", "登录");
      login.dataset.name = "login";
      login.addEventListener("click", () => JxBridge.call("UserLogin?type=1"));
      const register = element("a", "link", "注册");
      register.dataset.name = "register";
      register.addEventListener("click", () => JxBridge.call("UserReg?"));
      this.root.append(element("span", "", "未登录"), login, register);
    }
  }

  // Runs a download call with its buttons disabled, so that one click
  // makes one call; the dialog closes itself when the download starts.
  async function runWithButtons(buttons, call) {
    buttons.forEach((button) => { button.disabled = true; });
    try {
      await JxBridge.call(call);
    } finally {
      buttons.forEach((button) => { button.disabled = button.dataset.off === "1"; });
    }
  }

  window.JxDownload = Object.freeze({
    LEVELS, levelOfName, decode, readMusicList, pollMusicList, downloadCall, chooseLevel,
    storedLevel, rememberLevel, showPhoneButton, element, runWithButtons, SaveFolder, Account,
  });
})();

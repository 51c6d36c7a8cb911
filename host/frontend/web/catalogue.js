// The host's catalogue page beside the main window: the catalogue server's
// songs and MVs with buttons that ask for downloads the way the player's
// other pages do, and the exit button. Blocked while a modal dialog blocks
// the main window. It also sends the main window to the tray.
"use strict";

(function () {
  const { send, handlers, WINDOW_MODE_TRAY } = window.jxApp;
  const panel = document.createElement("section");
  panel.id = "catalogue";
  panel.innerHTML = `
    <h2>曲库</h2>
    <ul class="songs"></ul>
    <div class="actions">
      <button data-op="songs">下载选中歌曲</button>
      <button data-op="list">重新下载已下载</button>
      <button data-op="tray">最小化到托盘</button>
      <button data-op="exit">退出</button>
    </div>
    <div class="answer"></div>`;
  document.body.appendChild(panel);
  const list = panel.querySelector(".songs");
  const answer = panel.querySelector(".answer");

  // In the tray the main window is hidden, and the page works without it.
  function blocked() {
    if (document.querySelector(".jx-modal-back")) return true;
    if (document.body.dataset.windowMode === String(WINDOW_MODE_TRAY)) return false;
    const main = document.querySelector('.jx-window[data-cls="JxMainFrame"]');
    return !main || main.classList.contains("blocked");
  }

  function ask(request) {
    if (blocked()) return;
    answer.textContent = "";
    send({ t: "catalogue", ...request });
  }

  function row(song) {
    const item = document.createElement("li");
    item.dataset.rid = song.rid;
    const label = document.createElement("label");
    const check = document.createElement("input");
    check.type = "checkbox";
    label.append(check, `${song.name} - ${song.artist}`);
    const one = document.createElement("button");
    one.className = "song";
    one.textContent = "下载";
    one.onclick = () => ask({ op: "song", rids: [song.rid] });
    item.append(label, one);
    if (song.mv) {
      const mv = document.createElement("button");
      mv.className = "mv";
      mv.textContent = "MV";
      mv.onclick = () => ask({ op: "mv", rids: [song.rid] });
      item.append(mv);
    }
    return item;
  }

  panel.querySelector('[data-op="songs"]').onclick = () => {
    const rids = [...list.querySelectorAll("li")]
      .filter((item) => item.querySelector("input").checked).map((item) => item.dataset.rid);
    if (rids.length) ask({ op: "songs", rids });
  };
  panel.querySelector('[data-op="list"]').onclick = () => ask({ op: "list", list: "已下载" });
  panel.querySelector('[data-op="exit"]').onclick = () => ask({ op: "exit" });
  panel.querySelector('[data-op="tray"]').onclick = () => {
    if (!blocked()) send({ t: "windowMode", mode: WINDOW_MODE_TRAY });
  };

  handlers.catalogue = (message) => list.replaceChildren(...message.songs.map(row));
  handlers.catalogueExit = (message) => {
    answer.textContent = message.exit ? "jxhost 已退出。" : "继续下载，未退出。";
  };
})();

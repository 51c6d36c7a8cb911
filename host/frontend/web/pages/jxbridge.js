// JxBridge: the page side of jxhost's page views. A page of the host's page
// folder includes it with <script src="jxbridge.js"></script> and then:
//
//   JxBridge.call(text) -> Promise<string>
//       A page call ("DGetMusicListInfo", "DDownload?...") to the view's
//       owner (IWebAction::Web_CallMusic); resolves with its result. The
//       owner may run a modal dialog before it answers.
//   JxBridge.on(name, fn)
//       fn(argument) runs when the host calls the page's script function
//       `name` (CallJsFunction). Without a handler, a global function of
//       that name is called.
//   JxBridge.ready()
//       Tells the host that the page has loaded; a page that never says so
//       counts as failed to load.
//
// Messages go to the main view only (its origin is the page's own port on
// 127.0.0.1) and only messages from it are heard.
"use strict";
(function () {
  const hostOrigin = `${location.protocol}//127.0.0.1:${location.port}`;
  const pending = new Map();
  const handlers = new Map();
  let nextId = 1;

  function post(message) {
    window.parent.postMessage(message, hostOrigin);
  }

  window.addEventListener("message", (e) => {
    if (e.source !== window.parent || e.origin !== hostOrigin) return;
    const data = e.data;
    if (!data || typeof data !== "object") return;
    if (data.jx === "result") {
      const resolve = pending.get(data.id);
      pending.delete(data.id);
      if (resolve) resolve(typeof data.result === "string" ? data.result : "");
    } else if (data.jx === "js" && typeof data.function === "string") {
      const handler = handlers.get(data.function) || window[data.function];
      if (typeof handler === "function") handler(data.argument);
    }
  });

  window.JxBridge = Object.freeze({
    call(text) {
      const id = nextId++;
      return new Promise((resolve) => {
        pending.set(id, resolve);
        post({ jx: "call", id, text: String(text) });
      });
    },
    on(name, fn) {
      handlers.set(String(name), fn);
    },
    ready() {
      post({ jx: "ready" });
    },
  });
})();

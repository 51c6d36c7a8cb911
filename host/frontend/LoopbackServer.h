// The front end's one HTTP and WebSocket server (Boost.Beast), bound to
// 127.0.0.1 and run on a thread of its own. It serves the main view's files,
// the host's pages (from the page site), images and sounds from the resource
// folders, and one WebSocket per tab at "/ws". Every request passes the
// RequestGuard first, as the RequestRouter applies it.
//
// Threads: sockets live on the server thread only; each connection keeps its
// own bounded write queue (SendQueue). What the browser says reaches the
// delegate only through tasks posted to the UI loop, so the delegate runs on
// the UI thread. Send may be called from any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "RequestGuard.h"
#include "RequestRouter.h"

namespace os {
class UiLoop;
}

namespace frontend {

// Runs on the UI thread.
class ServerDelegate {
 public:
  virtual void OnClientConnected(int client) = 0;
  virtual void OnClientMessage(int client, const std::string& text) = 0;
  virtual void OnClientClosed(int client) = 0;
  // GET "/api/<name>?<query>" of the main site: a JSON answer, or nothing
  // for 404.
  virtual std::optional<std::string> OnQuery(const std::string& name, const std::string& query) = 0;

 protected:
  virtual ~ServerDelegate() = default;
};

class LoopbackServer {
 public:
  LoopbackServer(os::UiLoop* loop, ServerDelegate* delegate, ServerFolders folders);
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  // Binds 127.0.0.1:`port` (0: a free one) and starts the thread; false with
  // `error()` when the port cannot be bound.
  bool Start(int port);
  void Stop();

  int port() const { return guard_.port(); }
  const std::string& error() const { return error_; }
  const RequestGuard& guard() const { return guard_; }
  // The address the person opens: carries the secret in its fragment, which
  // the browser keeps to itself.
  std::string MainUrl() const;
  // The address of a page file on the page site.
  std::string PageUrl(const std::string& file_and_query) const;

  // A tab that leaves this much unwritten is closed with a policy-violation
  // reason. Frames add at most one per window, as a window's newer frame
  // replaces its unsent one.
  static constexpr std::size_t kMaxUnsentBytes = 16 * 1024 * 1024;

  // Queues `text` on the client's socket; any thread. Unknown clients are
  // ignored.
  void Send(int client, std::string text);
  // A frame of `window` (not 0): replaces that window's frame that still
  // waits on the socket.
  void SendFrame(int client, int window, std::string text);
  // Closes a client's socket (a newer tab took over).
  void Disconnect(int client);
  // The host ends on purpose: every tab gets `text` as its last message and
  // a normal close, so that it does not try to reconnect. Waits until the
  // sockets are closed, for a second at most. UI thread, before Stop.
  void SayGoodbye(std::string text);

 private:
  class Impl;
  void Queue(int client, int window, std::string text);

  RequestGuard guard_;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  std::string error_;
};

}  // namespace frontend

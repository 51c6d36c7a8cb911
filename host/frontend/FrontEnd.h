// The reference host's browser front end: the loopback server, the frames
// of every toolkit window, the input from the browser, the OS services and
// menus answered in the browser, and the page views as iframes. One browser
// tab controls the host at a time: a newer tab takes over, the older one is
// told and disconnected, and a (re)connecting tab gets the whole state.
//
// TYPICAL USAGE (jxhost)
//   frontend::FrontEnd front_end(&loop, options);
//   if (!front_end.Start()) { report front_end.error(); }
//   data.Register("IIEProxyHostData", front_end.html_host());
//   std::printf("%s\n", front_end.Address().c_str());
//   loop.Run();
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "BrowserHtmlHost.h"
#include "BrowserOsBackend.h"
#include "BrowserPrompts.h"
#include "CatalogueRequests.h"
#include "ClientLink.h"
#include "FramePublisher.h"
#include "InputRouter.h"
#include "LoopbackServer.h"
#include "TestQueries.h"
#include "TrayArea.h"

namespace os {
class UiLoop;
}

namespace frontend {

struct FrontEndOptions {
  // 0: a free port.
  int port = 0;
  // The program's resource folder (ends with a separator): "web", "pages",
  // "skin/base" and "res" below it.
  std::string resource_dir;
  // Answers the test-only queries (control rectangles by name).
  bool test_queries = false;
  ShutdownMode shutdown = ShutdownMode::kDryRun;
  // What the folder picker and the file dialog may show.
  std::filesystem::path folder_root = "/";
  // False: Start leaves the server unbound and what is sent goes nowhere; the
  // messages are then given to OnClientMessage directly (the fuzzer).
  bool listen = true;
};

class FrontEnd : public ServerDelegate, public ClientLink {
 public:
  FrontEnd(os::UiLoop* loop, FrontEndOptions options);
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;
  ~FrontEnd() override;

  // Starts the server and installs the OS and menu backends.
  bool Start();
  // Tells the tab that the host ends (it then does not reconnect) and stops.
  void Stop();
  const std::string& error() const { return server_.error(); }
  // The address to open, with the secret.
  std::string Address() const { return server_.MainUrl(); }
  BrowserHtmlHost* html_host() { return &html_host_; }
  CatalogueRequests* catalogue() { return &catalogue_; }

  // ServerDelegate:
  void OnClientConnected(int client) override;
  void OnClientMessage(int client, const std::string& text) override;
  void OnClientClosed(int client) override;
  std::optional<std::string> OnQuery(const std::string& name, const std::string& query) override;

  // ClientLink:
  void SendToClient(const nlohmann::json& message) override;
  bool HasClient() const override { return client_ != 0; }

 private:
  void Dispatch(const nlohmann::json& message);
  std::optional<std::string> ResolvePage(const std::string& url) const;
  void OnListFolder(const nlohmann::json& message);

  FrontEndOptions options_;
  int client_ = 0;
  bool started_ = false;
  os::OsBackend* previous_os_ = nullptr;
  ui::MenuBackend* previous_menu_ = nullptr;
  FramePublisher frames_;
  BrowserPrompts prompts_;
  BrowserOsBackend os_backend_;
  InputRouter input_;
  BrowserHtmlHost html_host_;
  TestQueries test_queries_;
  CatalogueRequests catalogue_;
  TrayArea tray_;
  // Last, so that its thread stops before the parts it reports to go.
  LoopbackServer server_;
};

}  // namespace frontend

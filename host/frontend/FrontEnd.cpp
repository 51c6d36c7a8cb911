/*
 * Joins the one controlling tab to the parts that draw, ask and take input. Start opens the
 * server, puts the browser backends in place of the OS and menu ones and starts the frames; Stop
 * undoes this and restores the former backends. Incoming text passes OnClientMessage, which checks
 * its sender and shape, then Dispatch, which hands it to a part by its "t" field. Replies leave
 * through SendToClient, which addresses client_, where 0 means that no tab is connected.
 */
#include "FrontEnd.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "FolderListing.h"
#include "jxlib/JsonText.h"
#include "os/UiLoop.h"
#include "os/Window.h"

namespace frontend {

namespace {

ServerFolders FoldersUnder(const std::string& resource_dir) {
  const std::filesystem::path root(resource_dir);
  return ServerFolders{root / "web", root / "web" / "pages", root / "skin" / "base", root / "res"};
}

// The page file that a view's address names ("...\webdata\netsong\x.html?q"
// gives "x.html" and "?q").
std::pair<std::string, std::string> PageFileAndQuery(const std::string& url) {
  // The query is cut off first, so that a slash inside it is not taken for a folder:
  // "a/x.html?u=b/c" gives "x.html" and "?u=b/c".
  const size_t query = url.find('?');
  const std::string path = url.substr(0, query);
  const size_t slash = path.find_last_of("/\\");
  return {slash == std::string::npos ? path : path.substr(slash + 1),
          query == std::string::npos ? std::string() : url.substr(query)};
}

}  // namespace

// The system backend is read here and not in Start, so the app must have installed its own before
// this object is built. Several parts keep `loop`, which must outlive them.
FrontEnd::FrontEnd(os::UiLoop* loop, FrontEndOptions options)
    : options_(std::move(options)),
      frames_(loop, this),
      prompts_(this),
      // The backend in force before (the app's shutdown) does the shutdown.
      os_backend_(&prompts_, this, options_.resource_dir, options_.shutdown, &os::Backend()),
      input_(this),
      html_host_(this, [this](const std::string& url) { return ResolvePage(url); }),
      test_queries_(&frames_, &html_host_),
      catalogue_(this, [loop] { loop->Quit(); }),
      tray_(loop, this),
      server_(loop, this, FoldersUnder(options_.resource_dir)) {}

FrontEnd::~FrontEnd() { Stop(); }

bool FrontEnd::Start() {
  if (started_) return true;
  if (options_.listen && !server_.Start(options_.port)) return false;
  started_ = true;
  previous_os_ = os::SetBackend(&os_backend_);
  previous_menu_ = ui::SetMenuBackend(&os_backend_);
  frames_.Start();
  return true;
}

void FrontEnd::Stop() {
  if (!started_) return;
  started_ = false;
  server_.SayGoodbye(nlohmann::json({{"t", "bye"}}).dump());
  server_.Stop();
  frames_.Stop();
  os::SetBackend(previous_os_);
  ui::SetMenuBackend(previous_menu_);
  client_ = 0;
}

void FrontEnd::OnClientConnected(int client) {
  if (client_ && client_ != client) {
    server_.Send(client_, nlohmann::json({{"t", "replaced"}}).dump());
    server_.Disconnect(client_);
  }
  client_ = client;
  SendToClient({{"t", "hello"}, {"test", options_.test_queries}});
  // ResendAll only marks and schedules; the direct Flush sends the layout and frames now, ahead of
  // the pages, prompts and the rest.
  frames_.ResendAll();
  frames_.Flush();
  html_host_.ResendAll();
  prompts_.ResendAll();
  catalogue_.ResendAll();
  tray_.ResendAll();
}

void FrontEnd::OnClientClosed(int client) {
  // A replaced tab may report its close late: when tab 2 has taken over from tab 1, the close of 1
  // must leave client_ at 2.
  if (client == client_) client_ = 0;
}

void FrontEnd::OnClientMessage(int client, const std::string& text) {
  // Only the tab in control is heard.
  if (client != client_) return;
  // With exceptions off, broken JSON gives a discarded value, which fails the is_object test
  // below.
  nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
  if (!message.is_object() || !message.contains("t") || !message["t"].is_string()) {
    std::fprintf(stderr, "jxhost: the browser sent a message that is not understood\n");
    return;
  }
  Dispatch(message);
}

void FrontEnd::Dispatch(const nlohmann::json& message) {
  const std::string type = message["t"].get<std::string>();
  // A missing field or a non-integer such as 12.5 reads as 0, so a viewport without sizes becomes
  // a work area of 1 by 1.
  auto number = [&](const char* name) {
    auto it = message.find(name);
    return it != message.end() && it->is_number_integer() ? it->get<int>() : 0;
  };
  if (type == "ack") {
    frames_.OnAck(number("win"), number("seq"));
  } else if (type == "mouse") {
    input_.OnMouse(message);
  } else if (type == "key") {
    input_.OnKey(message);
  } else if (type == "text") {
    input_.OnText(message);
  } else if (type == "textDone") {
    input_.OnTextDone(message);
  } else if (type == "answer") {
    // An answer without a value becomes null, which the caller of Ask cannot tell from a prompt
    // whose loop ended unanswered.
    prompts_.Answer(number("id"), message.contains("value") ? message["value"] : nlohmann::json());
  } else if (type == "listFolder") {
    OnListFolder(message);
  } else if (type == "viewport") {
    // Dialogs centre on the work area, which is the browser's page here.
    SetWorkArea(RECT{0, 0, std::max(number("w"), 1), std::max(number("h"), 1)});
  } else if (type == "call") {
    html_host_.OnPageCall(message);
  } else if (type == "catalogue") {
    catalogue_.OnRequest(message);
  } else if (type == "windowMode") {
    tray_.OnRequest(message);
  } else if (type == "loadError") {
    html_host_.OnPageLoadError(message);
  } else {
    std::fprintf(stderr, "jxhost: unknown browser message '%s'\n", type.c_str());
  }
}

void FrontEnd::OnListFolder(const nlohmann::json& message) {
  // The machine's folders are shown only to an open picker.
  auto id = message.find("id");
  if (id == message.end() || !id->is_number_integer() || !prompts_.IsOpen(id->get<int>())) return;
  std::vector<std::string> patterns;
  if (auto it = message.find("patterns"); it != message.end() && it->is_array()) {
    for (const nlohmann::json& pattern : *it) {
      if (pattern.is_string()) patterns.push_back(pattern.get<std::string>());
    }
  }
  auto path = message.find("path");
  // Without a path the empty string stands for folder_root itself, since relative folders are
  // taken below it.
  nlohmann::json listing = FolderListing::List(
      path != message.end() && path->is_string() ? path->get<std::string>() : "", patterns,
      options_.folder_root);
  listing["t"] = "folder";
  listing["id"] = *id;
  SendToClient(listing);
}

std::optional<std::string> FrontEnd::OnQuery(const std::string& name, const std::string& query) {
  if (!options_.test_queries) return std::nullopt;
  return test_queries_.Answer(name, query);
}

void FrontEnd::SendToClient(const nlohmann::json& message) {
  // What is sent without a tab is dropped; a tab that connects later gets the current state from
  // the ResendAll calls.
  if (!client_) return;
  std::string text = DumpJson(message);
  // A window's frame makes its older one that the tab has not read useless.
  auto type = message.find("t");
  auto window = message.find("win");
  if (type != message.end() && *type == "frame" && window != message.end() &&
      window->is_number_integer()) {
    return server_.SendFrame(client_, window->get<int>(), std::move(text));
  }
  server_.Send(client_, std::move(text));
}

std::optional<std::string> FrontEnd::ResolvePage(const std::string& url) const {
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return url;
  // Other addresses keep only their file name, which is looked up in the pages folder. The query
  // goes back on after the file test, since it is no part of the name on disk.
  const auto [file, query] = PageFileAndQuery(url);
  std::error_code error;
  const std::filesystem::path page = FoldersUnder(options_.resource_dir).pages / file;
  if (file.empty() || !std::filesystem::is_regular_file(page, error)) return std::nullopt;
  return server_.PageUrl(file + query);
}

}  // namespace frontend

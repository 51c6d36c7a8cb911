// The browser front end's two entries. Byte 0 picks one:
//   even (as 'H')  the rest is raw HTTP, read as the loopback server reads
//                  it (pipelined requests too) and decided by its router;
//                  a decision that serves a file outside the resource
//                  folders, anything without the secret or on a foreign
//                  or repeated Host, or an upgrade for a foreign or
//                  repeated Origin aborts;
//   odd (as 'W')   the rest is lines, each a WebSocket message of the tab in
//                  control, into a front end without a server over the test
//                  host's main window with the channel loaded. Lines that
//                  are not messages: "+" a newer tab connects, "-" the tab
//                  in control goes, "#" lets 100 ms pass, "?d" asks for a
//                  folder, "?f" for files, "?m" shows a message box (each
//                  waits in the browser, so the lines after it run inside
//                  its modal run until it is answered).
// A message's "win" below 16 names the window of that index among the live
// ones, as handles differ from run to run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <nlohmann/json.hpp>

#include "FolderListing.h"
#include "FrontEnd.h"
#include "channel/HostAccess.h"
#include "IChannel.h"
#include "RequestRouter.h"
#include "ScratchFolder.h"
#include "TestHost.h"
#include "ToolkitWindows.h"
#include "os/Window.h"

namespace {

namespace fs = std::filesystem;
namespace http = boost::beast::http;

constexpr int kPort = 8123;
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";
constexpr const char* kPageToken = "feedfacefeedfacefeedfacefeedface";
constexpr int kMaxPipelined = 8;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "frontend invariant broken: %s\n", what);
  std::abort();
}

bool IsInside(const fs::path& root, const fs::path& path) {
  auto [root_end, path_end] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return root_end == root.end();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Resource folders with a file outside them and links that lead out.
struct Site {
  Site() : root(MakeScratchFolder("frontend")) {
    for (const char* folder : {"app", "pages", "img", "res", "picker/音乐/a", "picker/b"}) {
      fs::create_directories(root / folder);
    }
    for (const char* file :
         {"app/index.html", "app/app.js", "pages/download.html", "img/logo.png", "res/done.wav",
          "outside.txt", "picker/a.mp3", "picker/.hidden", "picker/音乐/歌.MP3"}) {
      std::ofstream(root / file) << file;
    }
    std::error_code ignored;
    fs::create_symlink(root / "outside.txt", root / "app" / "leak.txt", ignored);
    fs::create_directory_symlink(root, root / "res" / "up", ignored);
    fs::create_directory_symlink("/", root / "picker" / "system", ignored);
    folders = frontend::ServerFolders{root / "app", root / "pages", root / "img", root / "res"};
    for (const fs::path& folder : {folders.app, folders.pages, folders.images, folders.resources}) {
      real_folders.push_back(fs::canonical(folder));
    }
  }

  fs::path root;
  frontend::ServerFolders folders;
  std::vector<fs::path> real_folders;
};

Site& TheSite() {
  static Site site;
  return site;
}

bool ListHasSecret(const std::string& list) { return list.find(kSecret) != std::string::npos; }

void CheckDecision(const frontend::HttpRequest& request, const frontend::RouteDecision& decision) {
  using Action = frontend::RouteDecision::Action;
  if (decision.action == Action::kReply) return;
  Require(request.count(http::field::host) == 1, "a request without one Host was answered");
  const std::string host(request[http::field::host]);
  const std::string target(request.target());
  const bool main_site = host == "127.0.0.1:" + std::to_string(kPort);
  const bool page_site = host == "localhost:" + std::to_string(kPort);
  Require(main_site || page_site, "a foreign Host was answered");
  if (page_site) {
    Require(decision.action == Action::kServeFile, "the page site did more than serve a page");
    Require(target.rfind("/p/" + std::string(kPageToken) + "/", 0) == 0,
            "a page was served without the page secret");
  } else if (decision.action == Action::kUpgrade) {
    Require(ListHasSecret(std::string(request[http::field::sec_websocket_protocol])),
            "a socket was opened without the secret");
  } else if (decision.action == Action::kQuery) {
    Require(ListHasSecret(std::string(request[http::field::authorization])),
            "a query was answered without the secret");
  }
  if (decision.action == Action::kUpgrade) {
    Require(boost::beast::websocket::is_upgrade(request), "an upgrade that was not asked for");
    Require(request.count(http::field::origin) == 1, "a socket was opened without one Origin");
    Require(
        std::string(request[http::field::origin]) == "http://127.0.0.1:" + std::to_string(kPort),
        "a socket was opened for a foreign Origin");
  }
  if (decision.action == Action::kServeFile) {
    std::error_code error;
    const fs::path real = fs::canonical(decision.file, error);
    Require(!error && real == decision.file, "the served path is not canonical");
    Require(fs::is_regular_file(real, error), "what is served is not a file");
    bool inside = false;
    for (const fs::path& folder : TheSite().real_folders) inside = inside || IsInside(folder, real);
    Require(inside, "a file outside the resource folders was served");
  }
}

void RunHttp(const std::uint8_t* data, std::size_t size) {
  static const frontend::RequestGuard guard(kSecret, kPort);
  static const frontend::RequestRouter router(&guard, TheSite().folders, kPageToken);
  boost::asio::const_buffer rest(data, size);
  for (int i = 0; i < kMaxPipelined && rest.size() > 0; ++i) {
    http::request_parser<http::string_body> parser;
    frontend::RequestRouter::LimitParser(parser);
    parser.eager(true);
    boost::beast::error_code error;
    while (!parser.is_done() && rest.size() > 0) {
      const std::size_t used = parser.put(rest, error);
      rest += used;
      if (error == http::error::need_more) break;
      if (error) return;
    }
    if (!parser.is_done()) return;
    const frontend::HttpRequest request = parser.release();
    CheckDecision(request, router.Decide(request));
    if (!request.keep_alive()) return;
  }
}

class SocketRun {
 public:
  explicit SocketRun(std::vector<std::string> lines) : lines_(std::move(lines)) {
    host_.loop().SetStuckHandler([](const std::string&) {});
    host_.loop().SetModalIdleHandler([this](HWND modal, const std::string&) {
      if (next_ < lines_.size()) {
        Step(lines_[next_++]);
      } else {
        DestroyWindow(modal);
      }
      return true;
    });
    frontend::FrontEndOptions options;
    options.port = kPort;
    options.resource_dir = std::string(UIDOWNLOAD_SOURCE_DIR) + "/host/frontend/";
    options.folder_root = TheSite().root / "picker";
    options.listen = false;
    front_end_ = std::make_unique<frontend::FrontEnd>(&host_.loop(), options);
    front_end_->Start();
    host_.data().Register("IIEProxyHostData", front_end_->html_host());
    host::SetConfigString("netsong", "htmlpath", "/pages/netsong");
    host_.download().SetSavePathValue(host_.temp_dir());
    host_.download().AddTask(kListDownloading, "晴天", "周杰伦");
    if (IChannel* channel = host_.LoadChannel()) channel->Activate();
    // The download area's page, for page calls from the start.
    host_.Click("btn_DownloadArea");
    front_end_->OnClientConnected(client_);
    host_.RunUntilIdle();
  }
  ~SocketRun() {
    host_.RunUntilIdle();
    host_.UnloadChannel();
    host_.RunUntilIdle();
    front_end_.reset();
    host_.data().Register("IIEProxyHostData", &host_.html());
  }

  void Run() {
    while (next_ < lines_.size()) {
      Step(lines_[next_++]);
      host_.RunUntilIdle();
    }
  }

 private:
  void Step(const std::string& line) {
    if (line == "+") {
      front_end_->OnClientConnected(++client_);
    } else if (line == "-") {
      front_end_->OnClientClosed(client_);
    } else if (line == "#") {
      host_.AdvanceBy(std::chrono::milliseconds(100));
    } else if (line == "?d") {
      os::Backend().BrowseForFolder(MainWindow(), "选择文件夹");
    } else if (line == "?f") {
      os::Backend().PickFiles(MainWindow(), "", "音乐|*.mp3;*.wma|全部|*.*||");
    } else if (line == "?m") {
      os::MessageBoxRequest box;
      box.owner = MainWindow();
      box.text = "确定删除?";
      box.caption = "下载";
      box.type = MB_OKCANCEL;
      os::Backend().ShowMessageBox(box);
    } else {
      front_end_->OnClientMessage(client_, WithWindowIds(line));
    }
  }

  HWND MainWindow() { return host_.main_frame().GetMainWnd(); }

  std::string WithWindowIds(const std::string& line) {
    nlohmann::json message = nlohmann::json::parse(line, nullptr, false);
    if (!message.is_object()) return line;
    CheckListing(message);
    auto win = message.find("win");
    if (win == message.end() || !win->is_number_integer()) return line;
    const std::int64_t index = win->get<std::int64_t>();
    const std::vector<HWND> windows = ListWindows();
    if (index < 0 || index >= 16 || static_cast<std::size_t>(index) >= windows.size()) return line;
    *win = frontend::WindowId(windows[static_cast<std::size_t>(index)]);
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  // What a listing may show stays below the picker's root.
  static void CheckListing(const nlohmann::json& message) {
    if (message.value("t", nlohmann::json()) != "listFolder") return;
    auto path = message.find("path");
    if (path == message.end() || !path->is_string()) return;
    const fs::path root = TheSite().root / "picker";
    const nlohmann::json listing = frontend::FolderListing::List(*path, {"*.*"}, root);
    if (listing.contains("error")) return;
    const fs::path real_root = fs::canonical(root);
    Require(IsInside(real_root, listing["path"].get<std::string>()),
            "a folder outside the picker's root was listed");
    Require(IsInside(real_root, listing["parent"].get<std::string>()),
            "the parent of a listing leaves the picker's root");
  }

  TestHost host_;
  std::unique_ptr<frontend::FrontEnd> front_end_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  int client_ = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if (data[0] % 2 == 0) {
    RunHttp(data + 1, size - 1);
    return 0;
  }
  SocketRun run(Lines(std::string(reinterpret_cast<const char*>(data) + 1, size - 1)));
  run.Run();
  return 0;
}

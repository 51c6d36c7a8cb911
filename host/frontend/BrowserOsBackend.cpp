/*
 * Carries out OS services through the browser page. Message boxes, pickers and menus become JSON
 * prompts whose answer comes back from BrowserPrompts::Ask, while notices, addresses and sounds
 * are one-way messages over the client link. Answers are checked for type before use, and picked
 * paths are tested against this machine's file system, so an unusable answer turns into a cancel,
 * a close code or an empty list. Shutdown requests go on to the system backend.
 */
#include "BrowserOsBackend.h"

#include <cstdio>
#include <filesystem>

#include "BrowserPrompts.h"
#include "ClientLink.h"
#include "ui/JxMessageBox.h"

namespace frontend {

namespace {

constexpr int kHostSecondButton = 4;
// The low four bits of a system box's type choose its buttons and the higher ones add icons and
// the like: 0x21 & 0xF is 1, which is MB_OKCANCEL.
constexpr UINT kSystemButtonsMask = 0xF;

nlohmann::json Button(const char* text, int code) { return {{"text", text}, {"code", code}}; }

// Calls itself for the submenus; an item without any gets an empty array, which ends the
// recursion.
nlohmann::json MenuItems(const std::vector<JxMenuItem>& items) {
  nlohmann::json list = nlohmann::json::array();
  for (const JxMenuItem& item : items) {
    list.push_back({{"id", item.GetId()},
                    {"text", item.GetText()},
                    {"separator", item.IsSeparator()},
                    {"enabled", item.IsEnabled()},
                    {"items", MenuItems(item.SubItems())}});
  }
  return list;
}

std::string NativePath(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// Keeps empty parts, which ParseFilter relies on to notice "||": "a||b" gives "a", "" and "b".
// Empty text gives one empty part, never an empty list.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

}  // namespace

BrowserOsBackend::BrowserOsBackend(BrowserPrompts* prompts, ClientLink* link,
                                   std::string resource_dir, ShutdownMode shutdown,
                                   os::OsBackend* system)
    : prompts_(prompts),
      link_(link),
      resource_dir_(std::move(resource_dir)),
      shutdown_(shutdown),
      system_(system) {}

// Reads label and pattern parts in turn, with label empty while the next label is awaited.
// "Music|*.mp3;*.wma||" gives one group, "Music", with the patterns "*.mp3" and "*.wma"; a label
// without a pattern part after it is dropped.
nlohmann::json BrowserOsBackend::ParseFilter(const std::string& filter) {
  nlohmann::json filters = nlohmann::json::array();
  std::string label;
  for (const std::string& part : Split(filter, '|')) {
    if (part.empty()) {
      // "||" ends the list of groups.
      label.clear();
    } else if (label.empty()) {
      label = part;
    } else {
      filters.push_back({{"label", label}, {"patterns", Split(part, ';')}});
      label.clear();
    }
  }
  return filters;
}

int BrowserOsBackend::ShowMessageBox(const os::MessageBoxRequest& request) {
  nlohmann::json buttons = nlohmann::json::array();
  // What the caller gets when the prompt ends without one of its buttons. This first value stays
  // in force for the OK/Cancel box only; the host's own boxes use 0 and a system box with a single
  // button uses IDOK.
  int close_code = IDCANCEL;
  if (request.kind == os::MessageBoxRequest::Kind::kHost) {
    close_code = 0;
    if (request.type == static_cast<UINT>(kJxBoxYesNo)) {
      buttons = nlohmann::json::array(
          {Button("是", kJxAnswerFirstButton), Button("否", kHostSecondButton)});
    } else if (request.type == static_cast<UINT>(kJxBoxTwoButtons)) {
      buttons = nlohmann::json::array(
          {Button("确定", kJxAnswerConfirm), Button("取消", kHostSecondButton)});
    } else {
      buttons = nlohmann::json::array({Button("确定", kJxAnswerConfirm)});
    }
  } else if ((request.type & kSystemButtonsMask) == MB_OKCANCEL) {
    buttons = nlohmann::json::array({Button("确定", IDOK), Button("取消", IDCANCEL)});
  } else {
    buttons = nlohmann::json::array({Button("确定", IDOK)});
    close_code = IDOK;
  }
  nlohmann::json answer = prompts_->Ask(request.owner, {{"kind", "message"},
                                                        {"caption", request.caption},
                                                        {"text", request.text},
                                                        {"width", request.width},
                                                        {"height", request.height},
                                                        {"buttons", buttons}});
  if (!answer.is_number_integer()) return close_code;
  const int code = answer.get<int>();
  // Only a code that was offered may go back to the caller; any other number counts as closing the
  // box.
  for (const nlohmann::json& button : buttons) {
    if (button["code"] == code) return code;
  }
  return close_code;
}

os::FolderPickResult BrowserOsBackend::BrowseForFolder(HWND owner, const std::string& title) {
  const char* home = std::getenv("HOME");
  nlohmann::json answer =
      prompts_->Ask(owner, {{"kind", "folder"}, {"title", title}, {"start", home ? home : "/"}});
  os::FolderPickResult result;
  if (!answer.is_object() || !answer.contains("path") || !answer["path"].is_string()) {
    return result;
  }
  // From here on the user has chosen. A choice that is not a directory comes back as not cancelled
  // but without a path, which callers can tell from a cancel.
  result.cancelled = false;
  std::error_code error;
  const std::string path = answer["path"].get<std::string>();
  if (std::filesystem::is_directory(path, error)) result.path = path;
  return result;
}

std::vector<std::string> BrowserOsBackend::PickFiles(HWND owner, const std::string& start_folder,
                                                     const std::string& filter) {
  const char* home = std::getenv("HOME");
  std::string start = NativePath(start_folder);
  std::error_code error;
  // The dialog needs a folder that exists here; an empty or unknown one falls back to the home
  // folder, or to the root without HOME.
  if (start.empty() || !std::filesystem::is_directory(start, error)) start = home ? home : "/";
  nlohmann::json answer =
      prompts_->Ask(owner, {{"kind", "files"}, {"start", start}, {"filters", ParseFilter(filter)}});
  std::vector<std::string> files;
  if (!answer.is_object() || !answer.contains("paths") || !answer["paths"].is_array()) {
    return files;
  }
  for (const nlohmann::json& path : answer["paths"]) {
    if (!path.is_string()) continue;
    const std::string file = path.get<std::string>();
    // Entries are judged one by one: a relative path, a folder or a vanished file is skipped and
    // the rest is kept. The error argument makes a failed lookup count as no file instead of
    // throwing.
    if (std::filesystem::path(file).is_absolute() &&
        std::filesystem::is_regular_file(file, error)) {
      files.push_back(file);
    }
  }
  return files;
}

bool BrowserOsBackend::OpenFolder(const std::string& path) {
  std::error_code error;
  const std::string folder = NativePath(path);
  if (!std::filesystem::is_directory(folder, error)) return false;
  // No file manager is started here; the page just shows a notice with the folder's path.
  link_->SendToClient({{"t", "notice"}, {"text", "打开文件夹: " + folder}});
  return true;
}

bool BrowserOsBackend::OpenUrl(const std::string& url) {
  // Other schemes are refused before anything reaches the page.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  link_->SendToClient({{"t", "open"}, {"url", url}});
  return true;
}

void BrowserOsBackend::PlaySoundAsync(const std::string& path) {
  std::error_code error;
  // Both paths are made canonical before they are compared, so symbolic links and ".." are
  // resolved first and a path cannot merely look as if it lay under res.
  const std::filesystem::path res = std::filesystem::weakly_canonical(resource_dir_ + "res", error);
  const std::filesystem::path file = std::filesystem::weakly_canonical(NativePath(path), error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    std::fprintf(stderr, "jxhost: no sound file %s\n", path.c_str());
    return;
  }
  // With res at /r/res, /r/res/snd/a.wav gives snd/a.wav and is sent as /res/snd/a.wav, while
  // /r/b.wav gives ../b.wav and is turned down.
  const std::filesystem::path relative = file.lexically_relative(res);
  if (relative.empty() || relative.begin()->string() == "..") {
    std::fprintf(stderr, "jxhost: sound %s is outside the resources\n", path.c_str());
    return;
  }
  link_->SendToClient({{"t", "sound"}, {"url", "/res/" + relative.generic_string()}});
}

bool BrowserOsBackend::EnableShutdownPrivilege() { return system_->EnableShutdownPrivilege(); }

void BrowserOsBackend::ExitWindows(UINT flags, DWORD reason) {
  // The mode here picks only the wording of the notice; whether the computer powers off is up to
  // the system backend, so the two have to be set alike.
  const bool dry_run = shutdown_ == ShutdownMode::kDryRun;
  link_->SendToClient({{"t", "notice"},
                       {"text", dry_run ? "定时关机: 此时电脑将关机 (演示运行, 未真正关机)"
                                        : "定时关机: 电脑正在关机"},
                       {"shutdown", true}});
  // Comes after the notice, since the call may block or end the session before a later message
  // could go out.
  system_->ExitWindows(flags, reason);
}

int BrowserOsBackend::TrackPopupMenu(const CMenuUI& menu, HWND owner, POINT screen_point) {
  nlohmann::json answer = prompts_->Ask(owner, {{"kind", "menu"},
                                                {"x", screen_point.x},
                                                {"y", screen_point.y},
                                                {"items", MenuItems(menu.Items())}});
  // 0 stands for a menu closed without a choice, so an item whose id is 0 could not be told apart
  // from that.
  return answer.is_number_integer() ? answer.get<int>() : 0;
}

}  // namespace frontend

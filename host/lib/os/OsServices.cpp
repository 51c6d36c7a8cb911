/*
 * Sends requests for desktop services to one replaceable backend. Until one is set, DefaultBackend
 * handles them: it carries nothing out, writes a line to stderr and gives a negative or cancelled
 * answer. MessageBoxA packs its arguments into a request of kind kSystem and returns what the
 * current backend answers.
 */
#include "os/OsServices.h"

#include <cstdio>

namespace os {

namespace {

class DefaultBackend : public OsBackend {
 public:
  int ShowMessageBox(const MessageBoxRequest& request) override {
    Report("message box", request.caption + ": " + request.text, "IDCANCEL");
    return IDCANCEL;
  }
  FolderPickResult BrowseForFolder(HWND owner, const std::string& title) override {
    Report("folder picker", title, "cancelled");
    return FolderPickResult();
  }
  std::vector<std::string> PickFiles(HWND owner, const std::string& start_folder,
                                     const std::string& filter) override {
    Report("file picker", start_folder, "cancelled");
    return {};
  }
  bool OpenFolder(const std::string& path) override {
    Report("open folder", path, "not opened");
    return false;
  }
  bool OpenUrl(const std::string& url) override {
    Report("open address", url, "not opened");
    return false;
  }
  void PlaySoundAsync(const std::string& path) override {
    Report("play sound", path, "silent");
  }
  bool EnableShutdownPrivilege() override {
    Report("shutdown privilege", "", "refused");
    return false;
  }
  void ExitWindows(UINT flags, DWORD reason) override {
    Report("shutdown", std::to_string(flags), "ignored");
  }

 private:
  static void Report(const char* service, const std::string& subject, const char* answer) {
    std::fprintf(stderr, "os: no backend for %s (%s): %s\n", service, subject.c_str(), answer);
  }
};

DefaultBackend& Default() {
  // Built on first use and shared by all later calls, so its address can be handed out by
  // SetBackend.
  static DefaultBackend backend;
  return backend;
}

// Null stands for the default backend. The pointer is not owned, so a backend must outlive the
// time it is set.
OsBackend* g_backend = nullptr;

}  // namespace

OsBackend& Backend() { return g_backend ? *g_backend : Default(); }

OsBackend* SetBackend(OsBackend* backend) {
  // Taken before the switch and never null: the first call returns the default backend's address.
  // Passing the result back to SetBackend restores the earlier state, and passing null selects the
  // default.
  OsBackend* previous = &Backend();
  g_backend = backend;
  return previous;
}

}  // namespace os

int MessageBoxA(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  os::MessageBoxRequest request;
  request.kind = os::MessageBoxRequest::Kind::kSystem;
  request.owner = owner;
  request.text = text;
  request.caption = caption;
  request.type = type;
  return os::Backend().ShowMessageBox(request);
}

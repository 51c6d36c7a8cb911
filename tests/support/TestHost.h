// The test host: the real UI loop on a manual clock, the real message
// manager, a configuration store on a temporary file, the real toolkit and
// main frame on the reference skin, and scripted data modules registered
// under every name the module looks up.
//
// TYPICAL USAGE
//   TestHost host;
//   host.download().AddTask(kListDownloading, "晴天", "周杰伦");
//   CDownloadingList list;                // pages find their controls by name
//   host.Click("downloadpauseall");
//   EXPECT_TRUE(host.download().Called("PauseTasks"));
//
// Modal dialogs: queue what the user does with OnModal before the step that
// opens the dialog. A modal run that waits with nothing queued fails the test
// with the dialog's class name and is closed, so nothing hangs.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MessageProbe.h"
#include "ScriptedDownloadData.h"
#include "ScriptedHostModules.h"
#include "ScriptedHtmlView.h"
#include "ScriptedLocalMusicData.h"
#include "ScriptedMenus.h"
#include "ScriptedOs.h"
#include "core/ConfigStore.h"
#include "core/DataManager.h"
#include "core/LogSink.h"
#include "core/MessageManager.h"
#include "frame/MainFrame.h"
#include "os/UiLoop.h"
#include "ui/JxBaseDialog.h"

class IChannel;
class CControlUI;

class TestHost {
 public:
  using ModalAction = std::function<void(CWindowWnd& dialog)>;

  TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;
  ~TestHost();

  // Time and the loop.
  os::UiLoop& loop() { return *loop_; }
  void RunUntilIdle() { loop_->RunUntilIdle(); }
  void AdvanceBy(std::chrono::milliseconds delta) { loop_->AdvanceBy(delta); }
  // Sets the wall clock (seconds since 1970, UTC; the tests run in UTC).
  void SetWallSeconds(std::int64_t seconds);

  // Services.
  CMessageManager& messages() { return *messages_; }
  CConfigStore& config() { return *config_; }
  CDataManager& data() { return *data_; }
  CMainFrame& main_frame() { return *main_frame_; }
  ScriptedOs& os() { return os_; }
  ScriptedMenus& menus() { return menus_; }
  const std::string& temp_dir() const { return temp_dir_; }

  // Scripted data modules.
  ScriptedDownloadData& download() { return download_; }
  ScriptedLocalMusicData& local() { return local_; }
  ScriptedCheckNet& net() { return net_; }
  ScriptedCharge& charge() { return charge_; }
  ScriptedPlayList& playlists() { return playlists_; }
  ScriptedNowPlaying& now_playing() { return now_playing_; }
  ScriptedRadio& radio() { return radio_; }
  ScriptedUser& user() { return user_; }
  ScriptedVip& vip() { return vip_; }
  ScriptedAndroid& phone() { return phone_; }
  ScriptedDownloadPack& pack() { return pack_; }
  ScriptedUpdateWeb& update_web() { return update_web_; }
  ScriptedHtmlHost& html() { return html_; }
  ScriptedUiPlayList& ui_playlist() { return ui_playlist_; }
  // Takes a module away, so that a lookup of `name` finds nothing.
  void RemoveModule(const std::string& name) { data_->Unregister(name); }

  // The channel, created and destroyed through the module's entries.
  IChannel* LoadChannel();
  void UnloadChannel();

  // Controls of the main window.
  CControlUI* Find(const std::string& name);
  template <typename T>
  T* Find(const std::string& name) {
    return ui::ControlAs<T>(Find(name));
  }
  // Activates the named control as a click would; false when it is missing
  // or cannot be activated.
  bool Click(const std::string& name);
  static bool ClickIn(CJxBaseDialog& dialog, const std::string& name);
  // The page selected in "downloadrightwnd".
  std::string RightPage();

  // Observer messages.
  void Send(const std::string& name, int id, JxLib::ArgumentList args = {});
  // A recording observer registered under `name` for the host's lifetime.
  MessageProbe& Probe(const std::string& name);

  // Modal automation: the next time a modal run of `class_name` waits, run
  // `action` (the dialog is a CJxBaseDialog for the module's dialogs).
  void OnModal(const std::string& class_name, ModalAction action);
  int pending_modal_actions() const { return static_cast<int>(modal_actions_.size()); }

  // Diagnostics and logs seen since the host started.
  const std::vector<std::string>& diagnostics() const { return diagnostics_; }
  const std::vector<core::LogRecord>& logs() const { return logs_; }
  std::vector<core::LogRecord> LogsOf(const std::string& file) const;
  void ClearRecords();

 private:
  // What the module and the toolkit keep for the process starts afresh with
  // each host, and is left clean for the next.
  static void ResetProcessState();
  bool RunModalAction(HWND modal, const std::string& class_name);

  std::string temp_dir_;
  std::unique_ptr<os::UiLoop> loop_;
  std::unique_ptr<CDataManager> data_;
  std::unique_ptr<CMessageManager> messages_;
  std::unique_ptr<CConfigStore> config_;
  std::unique_ptr<CMainFrame> main_frame_;
  ScriptedOs os_;
  ScriptedMenus menus_;
  os::OsBackend* previous_backend_ = nullptr;
  ui::MenuBackend* previous_menus_ = nullptr;

  ScriptedDownloadData download_;
  ScriptedLocalMusicData local_;
  ScriptedCheckNet net_;
  ScriptedCharge charge_;
  ScriptedPlayList playlists_;
  ScriptedNowPlaying now_playing_;
  ScriptedRadio radio_;
  ScriptedUser user_;
  ScriptedVip vip_;
  ScriptedAndroid phone_;
  ScriptedDownloadPack pack_;
  ScriptedUpdateWeb update_web_;
  ScriptedHtmlHost html_;
  ScriptedUiPlayList ui_playlist_;

  std::map<std::string, std::unique_ptr<MessageProbe>> probes_;
  std::deque<std::pair<std::string, ModalAction>> modal_actions_;
  std::vector<std::string> diagnostics_;
  std::vector<core::LogRecord> logs_;
  IChannel* channel_ = nullptr;
};

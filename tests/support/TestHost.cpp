/*
 * Builds a complete host around the module under test and takes it down again. The constructor
 * installs the handlers, the loop, the services and the scripted backends, then creates the main
 * frame and registers the scripted modules by name; the destructor undoes this in an order that
 * keeps each object alive while others still use it. Between the two, tests act on controls or
 * send messages, while the loop calls back into the host for queued modal actions, and logs and
 * diagnostics collect in its vectors.
 */
#include "TestHost.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>

#include "BallonWndTestApi.h"
#include "IChannel.h"
#include "JxLib/Diagnostics.h"
#include "channel/ModuleState.h"
#include "core/HostServices.h"
#include "jxlib/JxPath.h"
#include "os/Window.h"
#include "ui/BallonWnd.h"
#include "ui/ColorMgr.h"
#include "ui/Control.h"
#include "ui/TabLayout.h"

namespace {

// mkdtemp overwrites the X's in place, so the pattern must be a writable string. The result ends
// in a slash because callers append names such as "config.db" directly.
std::string MakeTempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "uidownload-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made ? std::string(made) + "/" : std::string("/tmp/");
}

}  // namespace

void TestHost::ResetProcessState() {
  GetModuleState() = ModuleState();
  BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
}

TestHost::TestHost() : temp_dir_(MakeTempDir()) {
  // The C library rereads TZ only through tzset, so the two calls belong together.
  setenv("TZ", "UTC", 1);
  tzset();
  JxLib::SetDiagnosticHandler([this](const std::string& expression, const std::string& where) {
    diagnostics_.push_back(expression + " @ " + where);
  });
  core::SetLogFolder("");
  core::SetLogListener([this](const core::LogRecord& record) { logs_.push_back(record); });

  SetJxCurrentDir(std::string(UIDOWNLOAD_SOURCE_DIR) + "/");
  SetJxPath(kJxPathProgram, temp_dir_ + "program/");
  SetJxPath(kJxPathSongs, temp_dir_ + "songs/");
  SetJxPath(kJxPathData, temp_dir_ + "data/");

  loop_ = std::make_unique<os::UiLoop>(std::make_unique<os::ManualClock>());
  loop_->SetModalIdleHandler(
      [this](HWND modal, const std::string& class_name) { return RunModalAction(modal, class_name); });
  loop_->SetStuckHandler([](const std::string& class_name) {
    ADD_FAILURE() << "modal dialog " << class_name << " waited with nothing scripted";
  });

  data_ = std::make_unique<CDataManager>();
  messages_ = std::make_unique<CMessageManager>();
  config_ = std::make_unique<CConfigStore>(temp_dir_ + "config.db");
  core::InstallHostServices(data_.get(), messages_.get(), config_.get());
  // The replaced backends are kept so that the destructor can put them back.
  previous_backend_ = os::SetBackend(&os_);
  previous_menus_ = ui::SetMenuBackend(&menus_);
  ResetProcessState();

  main_frame_ = std::make_unique<CMainFrame>();
  main_frame_->Create(std::string(UIDOWNLOAD_SOURCE_DIR) + "/skin/base/MainFrame.xml",
                      RECT{100, 100, 1100, 770});
  main_frame_->SetCurChannel(CMainFrame::kDownloadChannelId);

  // These are raw pointers to objects the host owns; registering a module hands over no ownership.
  data_->Register("IMainFrame", main_frame_.get());
  data_->Register("moddownload", &download_);
  data_->Register("modlocalmusicdata", &local_);
  data_->Register("modUser_1", &user_);
  data_->Register("modUser_3", &charge_);
  data_->Register("modvip", &vip_);
  data_->Register("modandroidmgr", &phone_);
  data_->Register("modplaylist_1", &playlists_);
  data_->Register("modplaylsit_2", &now_playing_);
  data_->Register("modsyslist_2", &net_);
  data_->Register("moddownloadpack", &pack_);
  data_->Register("modradio_1", &radio_);
  data_->Register("modUpdateWeb_1", &update_web_);
  data_->Register("IIEProxyHostData", &html_);
  data_->Register("moduiplaylist_1", &ui_playlist_);
}

// The channel goes first because unloading it needs the main frame, and probes leave while the
// message manager still exists. The loop then runs once more to drain work left after the frame is
// gone. The handlers that capture this host are cleared late, so teardown output is still
// recorded.
TestHost::~TestHost() {
  if (channel_) UnloadChannel();
  for (auto& [name, probe] : probes_) messages_->UnregisterObserver(name, probe.get());
  ResetProcessState();
  main_frame_.reset();
  loop_->RunUntilIdle();
  ui::SetMenuBackend(previous_menus_);
  os::SetBackend(previous_backend_);
  core::RemoveHostServices();
  config_.reset();
  messages_.reset();
  data_.reset();
  loop_.reset();
  core::SetLogListener(nullptr);
  JxLib::SetDiagnosticHandler(nullptr);
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor. The
  // configuration store, whose file lies in this folder, has been destroyed by now.
  std::filesystem::remove_all(temp_dir_, ignored);
}

void TestHost::SetWallSeconds(std::int64_t seconds) {
  if (os::ManualClock* clock = loop_->manual_clock()) clock->SetWallSeconds(seconds);
}

// Repeated calls return the channel already loaded; JxDllInit runs again only after an unload or a
// null result.
IChannel* TestHost::LoadChannel() {
  if (!channel_) channel_ = JxDllInit();
  return channel_;
}

void TestHost::UnloadChannel() {
  if (!channel_) return;
  // The frame must let go of the channel before JxDllExit ends it.
  main_frame_->RemoveChannel(channel_);
  JxDllExit();
  channel_ = nullptr;
}

CControlUI* TestHost::Find(const std::string& name) {
  return main_frame_->FindMainControl(name);
}

bool TestHost::Click(const std::string& name) {
  CControlUI* control = Find(name);
  return control && control->Activate();
}

bool TestHost::ClickIn(CJxBaseDialog& dialog, const std::string& name) {
  CControlUI* control = dialog.FindControl(name);
  return control && control->Activate();
}

std::string TestHost::RightPage() {
  auto* tabs = Find<CTabLayoutUI>("downloadrightwnd");
  return tabs ? tabs->GetCurSelName() : std::string();
}

void TestHost::Send(const std::string& name, int id, JxLib::ArgumentList args) {
  messages_->SendObserverMessage(name, id, args);
}

// The first call for a name creates and registers the probe, and later calls return the same one.
// The reference stays valid as more names are added, since the map holds pointers.
MessageProbe& TestHost::Probe(const std::string& name) {
  auto& probe = probes_[name];
  if (!probe) {
    probe = std::make_unique<MessageProbe>();
    messages_->RegisterObserver(name, probe.get(), 2);
  }
  return *probe;
}

void TestHost::OnModal(const std::string& class_name, ModalAction action) {
  modal_actions_.emplace_back(class_name, std::move(action));
}

// Takes the oldest action queued for this class and skips those for others: with A, B, A queued, a
// run of B takes the second and leaves A, A. The result tells the loop whether an action ran.
bool TestHost::RunModalAction(HWND modal, const std::string& class_name) {
  for (auto it = modal_actions_.begin(); it != modal_actions_.end(); ++it) {
    if (it->first != class_name) continue;
    // Moved out and erased before it runs, because the action may call OnModal or open another
    // dialog, which changes the queue and would invalidate the iterator.
    ModalAction action = std::move(it->second);
    modal_actions_.erase(it);
    CWindowWnd* window = CWindowWnd::FromHandle(modal);
    if (!window) return false;
    action(*window);
    return true;
  }
  return false;
}

// Returns copies, so the result outlives ClearRecords; the file name must match exactly.
std::vector<core::LogRecord> TestHost::LogsOf(const std::string& file) const {
  std::vector<core::LogRecord> found;
  for (const core::LogRecord& record : logs_) {
    if (record.file == file) found.push_back(record);
  }
  return found;
}

// Queued modal actions and the scripted modules' own call records are left as they are.
void TestHost::ClearRecords() {
  diagnostics_.clear();
  logs_.clear();
}

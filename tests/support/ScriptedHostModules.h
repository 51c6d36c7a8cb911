// The smaller data modules of the test host. Each records its calls and
// answers from values a test sets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CallRecorder.h"
#include "host/HostModules.h"

// The connection starts up, so a test has to clear the flag to exercise offline behaviour.
class ScriptedCheckNet : public ICheckNetData, public CallRecorder {
 public:
  bool connected = true;
  bool IsConnected() override;
};

// Charging starts enabled. ReportCharge does not look at the flag, so a report is recorded even
// when charging is off.
class ScriptedCharge : public IChargeData, public CallRecorder {
 public:
  bool charge_enabled = true;
  bool IsChargeEnabled() override;
  void ReportCharge(const std::string& action, const std::string& text, const std::string& rid,
                    int kbps, const std::string& kind) override;
};

class ScriptedPlayList : public IPlayListData, public CallRecorder {
 public:
  // Maps a group name to its list names, in the order GetListNames returns them. The test fills it
  // directly; none of this class's methods write to it.
  std::map<std::string, std::vector<std::string>> groups;
  // Returned by AddSongsToList whatever songs, position or flag it was given.
  int add_result = 0;
  std::vector<std::string> GetListNames(const std::string& group) override;
  int AddSongsToList(const std::string& group, const std::string& list,
                     const std::vector<CSongInfoBase*>& songs, int position, int flag) override;
  void SaveList(const std::string& group, const std::string& list) override;
  void RefreshGroup(const std::string& group) override;
  void SelectList(const std::string& group, const std::string& list) override;
};

class ScriptedNowPlaying : public INowPlayingData, public CallRecorder {
 public:
  void PlayList(const std::string& group, const std::string& list, int index, int flag) override;
};

class ScriptedRadio : public IRadioData, public CallRecorder {
 public:
  void SetModalFlag(bool modal) override;
};

// GetCurrentUser and IsLoggedIn both read `logged_in`, so they cannot disagree. ShowLogin and
// ShowRegister do not change it; a test that plays through a login sets the flag itself.
class ScriptedUser : public IUserData, public CallRecorder {
 public:
  bool logged_in = false;
  // Handed out only while `logged_in` is true; filling it in does not log the user in.
  JxUserInfo user;
  // Independent of the login state: CheckDownloadRight can grant a download with nobody logged in.
  bool download_right = true;
  bool GetCurrentUser(JxUserInfo& out) override;
  bool IsLoggedIn() override { return logged_in; }
  void ShowRegister(HWND owner, int kind) override;
  void ShowLogin(HWND owner, int a, int b, int type, int c, int d) override;
  bool CheckDownloadRight(int format_id, int may_prompt) override;
};

// The fields are independent of each other: `vip` is not consulted when acceleration is switched
// on or when a format right is looked up.
class ScriptedVip : public IVipData, public CallRecorder {
 public:
  bool vip = false;
  // Set by the test, and also by SwitchAccelerateOn when that succeeds.
  bool accelerate_on = false;
  // Decides whether SwitchAccelerateOn succeeds; clear it to test the failure path.
  bool switch_result = true;
  // Right by format id. Formats absent from the map answer 0.
  std::map<int, int> format_rights;
  bool IsVipUser() override;
  bool IsVipAccelerateOn() override;
  bool SwitchAccelerateOn() override;
  int GetFormatRight(int format_id) override;
  void PayAndDownload(HWND owner, int kind, const std::string& text) override;
  void ShowVipGuide(HWND owner, int kind, int type) override;
};

// The phone state, the device flag, the attached flag and the check mode are not tied together, so
// a test must set a consistent combination, for example both `state` and `attached` for a
// connected phone.
class ScriptedAndroid : public IAndroidMgrData, public CallRecorder {
 public:
  int state = 0;
  int device_flag = 0;
  bool attached = false;
  bool check_mode = false;
  int GetPhoneState() override;
  bool GetDeviceInfo(JxDeviceInfo& info) override;
  void RefreshPhoneState(int value) override;
  bool IsDeviceAttached() override;
  bool IsCheckMode() override;
  void AddCopySelection(const std::vector<CSongInfoBase*>& songs) override;
  void RemoveCopySelection(const std::vector<CSongInfoBase*>& songs) override;
  void ResetCopySelection() override;
  void ReportSongs(const std::vector<CSongInfoBase*>& songs, bool flag) override;
};

class ScriptedDownloadPack : public IDownloadPackData, public CallRecorder {
 public:
  void SetPackSource(const std::string& source, int kind) override;
};

class ScriptedUpdateWeb : public IUpdateWebData, public CallRecorder {
 public:
  void UpdateWebPages(const std::string& name, const std::string& folder, int kind) override;
};

// Unlike the other modules here it has no call record; it just hands out a window handle.
class ScriptedUiPlayList : public IUiPlayListData {
 public:
  // Null until a test supplies a window. The handle is not owned or destroyed here.
  HWND playlist_window = nullptr;
  HWND GetPlayListWnd() override { return playlist_window; }
};

// Names of the songs, joined by "|".
std::string SongNames(const std::vector<CSongInfoBase*>& songs);

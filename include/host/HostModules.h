// The smaller host data modules that the module reaches by name.
#pragma once

#include <string>
#include <vector>

#include "WinDefs.h"
#include "host/IData.h"

class CSongInfoBase;
class IInterProcessHtmlView;

// "modsyslist_2"
class ICheckNetData : public IData {
 public:
  virtual bool IsConnected() = 0;
};

// "modUser_3"
class IChargeData : public IData {
 public:
  virtual bool IsChargeEnabled() = 0;
  virtual void ReportCharge(const std::string& action, const std::string& text,
                            const std::string& rid, int kbps, const std::string& kind) = 0;
};

// "modplaylist_1"
class IPlayListData : public IData {
 public:
  virtual std::vector<std::string> GetListNames(const std::string& group) = 0;
  // Adds the songs to list `list` of `group` at `position` (-1: the end);
  // returns the index of the first added song in that list.
  virtual int AddSongsToList(const std::string& group, const std::string& list,
                             const std::vector<CSongInfoBase*>& songs, int position,
                             int flag) = 0;
  // The three follow-up calls after a new list was created and filled.
  virtual void SaveList(const std::string& group, const std::string& list) = 0;
  virtual void RefreshGroup(const std::string& group) = 0;
  virtual void SelectList(const std::string& group, const std::string& list) = 0;
};

// "modplaylsit_2"
class INowPlayingData : public IData {
 public:
  virtual void PlayList(const std::string& group, const std::string& list, int index,
                        int flag) = 0;
};

// "modradio_1"
class IRadioData : public IData {
 public:
  virtual void SetModalFlag(bool modal) = 0;
};

// "modUser_1"
struct JxUserInfo {
  unsigned int uid = 0;
  std::string name;
  // The session token that the page passes on as "pwd"; never a password.
  std::string session_token;
  unsigned int sid = 0;
  std::string nickname;
};

class IUserData : public IData {
 public:
  // True and the user when someone is logged in.
  virtual bool GetCurrentUser(JxUserInfo& user) = 0;
  virtual bool IsLoggedIn() = 0;
  virtual void ShowRegister(HWND owner, int kind) = 0;
  virtual void ShowLogin(HWND owner, int a, int b, int type, int c, int d) = 0;
  virtual bool CheckDownloadRight(int format_id, int may_prompt) = 0;
};

// "modvip"
class IVipData : public IData {
 public:
  virtual bool IsVipUser() = 0;
  virtual bool IsVipAccelerateOn() = 0;
  // Switches the download acceleration on; true on success.
  virtual bool SwitchAccelerateOn() = 0;
  // 0 allowed, 1 VIP guide needed, 2 or 3 to be bought or VIP only.
  virtual int GetFormatRight(int format_id) = 0;
  virtual void PayAndDownload(HWND owner, int kind, const std::string& text) = 0;
  virtual void ShowVipGuide(HWND owner, int kind, int type) = 0;
};

// "modandroidmgr"
struct JxDeviceInfo {
  int device_flag = 0;
  std::string name;
};

class IAndroidMgrData : public IData {
 public:
  // 1 connected; 4 and 6 are the states in which the copy selection must be
  // reset before it changes.
  virtual int GetPhoneState() = 0;
  virtual bool GetDeviceInfo(JxDeviceInfo& info) = 0;
  virtual void RefreshPhoneState(int value) = 0;
  virtual bool IsDeviceAttached() = 0;
  virtual bool IsCheckMode() = 0;
  virtual void AddCopySelection(const std::vector<CSongInfoBase*>& songs) = 0;
  virtual void RemoveCopySelection(const std::vector<CSongInfoBase*>& songs) = 0;
  virtual void ResetCopySelection() = 0;
  virtual void ReportSongs(const std::vector<CSongInfoBase*>& songs, bool flag) = 0;
};

// "moddownloadpack"
class IDownloadPackData : public IData {
 public:
  virtual void SetPackSource(const std::string& source, int kind) = 0;
};

// "modUpdateWeb_1"
class IUpdateWebData : public IData {
 public:
  virtual void UpdateWebPages(const std::string& name, const std::string& folder,
                              int kind) = 0;
};

// "IIEProxyHostData"
class IIEProxyHostData : public IData {
 public:
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3() {}
  // A new view that is not created yet; the caller owns it (Release).
  virtual IInterProcessHtmlView* CreateHtmlView(int kind) = 0;
};

// "moduiplaylist_1"
class IUiPlayListData : public IData {
 public:
  virtual HWND GetPlayListWnd() = 0;
};

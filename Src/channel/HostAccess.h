// Short ways for the module's pages to reach the host: data modules by name
// with a checked cast, main-window controls by name and interface, observer
// registration and configuration values (messages go through the typed
// senders of the observer interfaces). A missing module or control gives null,
// so each caller skips the step that needs it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "JxLib/Variant.h"
#include "common/ModuleNames.h"
#include "host/ConfigManager.h"
#include "host/DataManager.h"
#include "host/DownloadData.h"
#include "host/HostModules.h"
#include "host/IMainFrame.h"
#include "host/LocalMusicData.h"
#include "host/MessageManager.h"
#include "ui/Control.h"

namespace host {

inline IMainFrame* MainFrame() { return GetDataAs<IMainFrame>(names::kModMainFrame); }
inline IDownloadData* Download() { return GetDataAs<IDownloadData>(names::kModDownload); }
inline ILocalMusicData* LocalMusic() { return GetDataAs<ILocalMusicData>(names::kModLocalMusic); }

inline HWND MainWnd() {
  IMainFrame* frame = MainFrame();
  return frame ? frame->GetMainWnd() : nullptr;
}

// The download channel is on screen.
inline bool IsChannelShown() {
  IMainFrame* frame = MainFrame();
  return frame && frame->GetCurChannel() == names::kChannelId;
}

inline CControlUI* FindMainControl(const std::string& name) {
  IMainFrame* frame = MainFrame();
  return frame ? frame->FindMainControl(name) : nullptr;
}

// The main-window control `name` as `T`, or null.
template <typename T>
T* FindMain(const std::string& name) {
  return ui::ControlAs<T>(FindMainControl(name));
}

inline void Register(const std::string& observer, IMessageObserver* self) {
  AfxGetMessageManager()->RegisterObserver(observer, self, names::kObserverKind);
}

inline void Unregister(const std::string& observer, IMessageObserver* self) {
  AfxGetMessageManager()->UnregisterObserver(observer, self);
}

inline bool ConfigBool(const char* section, const char* key, bool fallback) {
  bool value = fallback;
  AfxGetConfigManager()->GetConfigBool(section, key, value, fallback);
  return value;
}

inline int ConfigInt(const char* section, const char* key, int fallback) {
  int value = fallback;
  AfxGetConfigManager()->GetConfigInt(section, key, value, fallback);
  return value;
}

inline std::string ConfigString(const char* section, const char* key,
                                const std::string& fallback = "") {
  std::string value;
  AfxGetConfigManager()->GetConfigString(section, key, value, fallback);
  return value;
}

inline void SetConfigBool(const char* section, const char* key, bool value) {
  AfxGetConfigManager()->SetConfigBool(section, key, value);
}

inline void SetConfigInt(const char* section, const char* key, int value) {
  AfxGetConfigManager()->SetConfigInt(section, key, value);
}

inline void SetConfigString(const char* section, const char* key, const std::string& value) {
  AfxGetConfigManager()->SetConfigString(section, key, value, true);
}

}  // namespace host

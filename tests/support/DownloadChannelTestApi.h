// What tests need of the channel: its pages and the dialogs it keeps, and whether it still
// owes the pages their creation.
#pragma once

#include "channel/DownloadChannel.h"

class DownloadChannelTestApi {
 public:
  explicit DownloadChannelTestApi(const CDownloadChannel& object) : object_(object) {}

  CDownloadingList* downloading_list() const { return object_.m_pDownloadingList; }
  CDownSingleSongDialog* single_song_dialog() const { return object_.m_pSingleSongDlg.get(); }
  CDownMultiSongDialog* multi_song_dialog() const { return object_.m_pMultiSongDlg.get(); }
  CDownSettingDialog* setting_dialog() const { return object_.m_pSettingDlg.get(); }
  CFinishTipDialog* finish_tip() const { return object_.m_pFinishTip.get(); }
  CShutDownSettingDialog* shutdown_settings() const { return object_.m_pShutDownSetting.get(); }
  bool pages_pending() const { return object_.m_bPagesPending; }

 private:
  const CDownloadChannel& object_;
};

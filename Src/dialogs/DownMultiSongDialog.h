// The dialog through which the user downloads several songs at once on the
// page "download_multi.html", each at the quality the page chose for it, or
// only the free ones among them. The channel creates it for a request of
// more than one song and shows it modally.
#pragma once

#include <string>
#include <vector>

#include "dialogs/DownloadDialogSupport.h"
#include "dialogs/WebDownloadDialog.h"
#include "datadef/NetResource.h"

class CDownMultiSongDialog : public CWebDownloadDialog {
 public:
  CDownMultiSongDialog();
  ~CDownMultiSongDialog() override;

  std::string GetWindowClassName() const override { return "DownMultiSongDialog"; }


 protected:
  // CWebDownloadDialog:
  void RequestSongResources() override;
  void StoreWindowInChannel(HWND hwnd) override;
  CDialogPageFolder& PageFolder() override;
  std::string GetPageFile() const override { return "download_multi.html"; }
  void OnSongResReady(WPARAM wparam) override;
  std::string BuildMusicList() override;
  void DownloadSongs(const CDownloadQuery& query) override;
  void DownloadSongsToPhone(const CDownloadQuery& query) override;
  const char* GetPayCallPrefix() const override { return "DPay"; }
  bool HandleOwnCall(const std::string& call) override;
  void OnSkinReady() override;

 private:
  // The page's songs with their levels in m_vecLevels, position by position.
  ParsedSongs ParseSongs(const CDownloadQuery& query);
  void DownloadFreeSongs(const CDownloadQuery& query);
  // Downloads `songs` at their levels in m_vecLevels; a refused right
  // closes the dialog as a started download does.
  void CommitAtOwnLevels(std::vector<CSongInfoBase*> songs, bool stop_without_songs);

  CControlUI* m_pTitle = nullptr;
  // The level of each song of the last download call, in parse order.
  std::vector<int> m_vecLevels;
  // Copies of the resources delivered for the request's songs.
  std::vector<CNetResourceSet> m_vecNetRes;
};

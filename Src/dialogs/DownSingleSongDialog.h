// The dialog through which the user downloads one song or one MV (or a short
// list the host hands over together) on the page "download_single.html".
// The quality chosen on the page applies to every song of the call. The
// channel creates it for a one-song request and shows it modally.
#pragma once

#include <memory>
#include <string>

#include "dialogs/WebDownloadDialog.h"

class CNetResourceSet;

class CDownSingleSongDialog : public CWebDownloadDialog {
 public:
  CDownSingleSongDialog();
  ~CDownSingleSongDialog() override;

  std::string GetWindowClassName() const override { return "DownSingleSongDialog"; }
  // An MV request asks for the video quality.
  void Serve(DownloadRequest request, CDownloadChannel* channel) override;


 protected:
  // CWebDownloadDialog:
  void RequestSongResources() override;
  void StoreWindowInChannel(HWND hwnd) override;
  CDialogPageFolder& PageFolder() override;
  std::string GetPageFile() const override;
  void OnSongResReady(WPARAM wparam) override;
  std::string BuildMusicList() override;
  void DownloadSongs(const CDownloadQuery& query) override;
  void DownloadSongsToPhone(const CDownloadQuery& query) override;
  void LogSetUp(const char* text) override;

 private:
  // The page's songs; the last recognised quality name sets m_nDownSongType.
  ParsedSongs ParseSongs(const CDownloadQuery& query);

  // The formats of the requested song, copied when they arrive.
  std::unique_ptr<CNetResourceSet> m_pNetRes;
};

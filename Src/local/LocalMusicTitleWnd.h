// The title bar above the local music lists: a search box that filters the
// library, two switches that group the side list by directory or by artist,
// a search button and the button that opens the host's copy tool. The
// channel creates one.
#pragma once

#include <string>

#include "IDownloadDataObserver.h"
#include "ILocalMusicDataObserver.h"
#include "common/NotifyRoutes.h"

class CButtonUI;
class CEditUI;
class COptionUI;

class CLocalMusicTitleWnd : public IDownloadDataObserver, public ILocalMusicDataObserver {
 public:
  CLocalMusicTitleWnd();
  CLocalMusicTitleWnd(const CLocalMusicTitleWnd&) = delete;
  CLocalMusicTitleWnd& operator=(const CLocalMusicTitleWnd&) = delete;
  ~CLocalMusicTitleWnd() override;

  // IDownloadDataObserver:
  void OnShowList(const std::string& name) override;

  // ILocalMusicDataObserver:
  void OnScanStart() override {}
  void OnLocalMusicLoaded() override {}

 private:
  // The whole library becomes the current list again.
  void ShowWholeLibrary();
  // The box's text, unless it is empty or the placeholder.
  std::string SearchText() const;
  // A typed text searches; an emptied box shows the whole library again.
  void FollowSearchText();
  // The search button: the whole library, searched for the box's text.
  void SearchBoxText();
  void OpenCopyTool();

  CEditUI* m_pSearchEdit = nullptr;
  COptionUI* m_pShowByDir = nullptr;
  COptionUI* m_pShowByArtist = nullptr;
  CButtonUI* m_pSearchButton = nullptr;
  CButtonUI* m_pCopyTool = nullptr;
  // Acts as the copy-tool button.
  CButtonUI* m_pCopyToolNew = nullptr;
  CNotifyRoutes routes;
};

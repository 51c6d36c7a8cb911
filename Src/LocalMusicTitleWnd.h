// The title bar above the local music lists: a search box that filters the
// library, two switches that group the side list by directory or by artist,
// a search button and the button that opens the host's copy tool. The
// channel creates one.
#pragma once

#include <string>

#include "IDownloadDataObserver.h"
#include "ILocalMusicDataObserver.h"
#include "NotifyRoutes.h"
#include "ui/UIDefs.h"

class CButtonUI;
class CControlUI;
class CEditUI;
class COptionUI;

class CLocalMusicTitleWnd : public INotifyUI,
                            public IDownloadDataObserver,
                            public ILocalMusicDataObserver {
 public:
  CLocalMusicTitleWnd();
  CLocalMusicTitleWnd(const CLocalMusicTitleWnd&) = delete;
  CLocalMusicTitleWnd& operator=(const CLocalMusicTitleWnd&) = delete;
  ~CLocalMusicTitleWnd() override;

  // INotifyUI:
  void Notify(TNotifyUI& msg) override;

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
  void OpenCopyTool();

  CEditUI* m_pSearchEdit = nullptr;
  COptionUI* m_pShowByDir = nullptr;
  COptionUI* m_pShowByArtist = nullptr;
  CButtonUI* m_pSearchButton = nullptr;
  CButtonUI* m_pCopyTool = nullptr;
  // Acts as the copy-tool button.
  CButtonUI* m_pCopyToolNew = nullptr;
  CNotifyRoutes routes{this};
};

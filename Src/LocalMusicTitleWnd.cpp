/*
 * Connects the title bar's controls to the local music service. The constructor looks up the
 * controls, routes those it finds to Notify and registers for download and local-music events; the
 * destructor reverses this. Notify turns typing and clicks into searches, regrouping or the copy
 * tool. Searching and resetting work by changing what the service shows, so no results are kept
 * here.
 */
#include "LocalMusicTitleWnd.h"

#include <vector>

#include "HostAccess.h"
#include "ModuleEntryScope.h"
#include "datadef/SongListBase.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Option.h"

namespace {

// Serves both as the edit's tip and as the value that Notify and SearchText compare with, so the
// tip itself is not searched for.
constexpr const char* kPlaceholder = "搜索本地歌曲";
constexpr const char* kShowByDir = "btn_ShowByDir";
constexpr const char* kShowByArtist = "btn_ShowByArtist";
constexpr const char* kSearchButton = "searchlocalbutton";
constexpr const char* kCopyTool = "btn_CopyTool";
constexpr const char* kCopyToolNew = "btn_CopyTool_new";

constexpr int kArrangeByDir = 0;
constexpr int kArrangeByArtist = 1;

}  // namespace

CLocalMusicTitleWnd::CLocalMusicTitleWnd() {
  m_pSearchEdit = host::FindMainControlAs<CEditUI>("searchlocalmusicedit", "Edit");
  m_pShowByDir = host::FindMainControlAs<COptionUI>(kShowByDir, "Option");
  m_pShowByArtist = host::FindMainControlAs<COptionUI>(kShowByArtist, "Option");
  m_pSearchButton = host::FindMainControlAs<CButtonUI>(kSearchButton, "Button");
  m_pCopyTool = host::FindMainControlAs<CButtonUI>(kCopyTool, "Button");
  m_pCopyToolNew = host::FindMainControlAs<CButtonUI>(kCopyToolNew, "Button");
  if (m_pSearchEdit) m_pSearchEdit->SetTipValue(kPlaceholder);
  if (IMainFrame* frame = host::MainFrame()) {
    for (CControlUI* control : RoutedControls()) frame->AddNotifier(this, control);
  }
  // The class has several bases, so the cast picks the observer interface to register; the
  // destructor must unregister the same one.
  host::Register(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

CLocalMusicTitleWnd::~CLocalMusicTitleWnd() {
  if (IMainFrame* frame = host::MainFrame()) {
    for (CControlUI* control : RoutedControls()) frame->RemoveNotifier(this, control);
  }
  host::Unregister(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

// Leaves out controls that were not found. The constructor and destructor both walk this list, so
// each notifier added has its matching removal.
std::vector<CControlUI*> CLocalMusicTitleWnd::RoutedControls() const {
  std::vector<CControlUI*> controls;
  for (CControlUI* control : std::vector<CControlUI*>{m_pSearchEdit, m_pShowByDir, m_pShowByArtist,
                                                      m_pSearchButton, m_pCopyTool,
                                                      m_pCopyToolNew}) {
    if (control) controls.push_back(control);
  }
  return controls;
}

void CLocalMusicTitleWnd::Notify(TNotifyUI& msg) {
  ModuleEntryScope entry;
  if (!msg.pSender) return;
  ILocalMusicData* local = host::LocalMusic();
  if (!local) return;
  if (m_pSearchEdit && msg.pSender == m_pSearchEdit) {
    // Pressing the mouse in the box already brings back the whole library, before a letter is
    // typed.
    if (msg.sType == "lbuttondown") {
      ShowWholeLibrary();
    } else if (msg.sType == "textchanged") {
      const std::string text = m_pSearchEdit->GetText();
      // Clearing the box restores the library, typing "abc" searches for "abc", and the
      // placeholder appearing as text does nothing.
      if (text.empty()) {
        ShowWholeLibrary();
      } else if (text != kPlaceholder) {
        local->SearchSongs(text);
      }
    }
    // Other notifications of the edit end here and do not reach the click handling below.
    return;
  }
  if (msg.sType != "click") return;
  const std::string& name = msg.pSender->GetName();
  if (name == kShowByDir) {
    local->SetArrangeType(kArrangeByDir, 0);
  } else if (name == kShowByArtist) {
    local->SetArrangeType(kArrangeByArtist, 0);
  } else if (name == kSearchButton) {
    // The reset comes first, so a click with an empty box still leaves the whole library showing.
    ShowWholeLibrary();
    const std::string text = SearchText();
    if (!text.empty()) local->SearchSongs(text);
  } else if (name == kCopyTool || name == kCopyToolNew) {
    OpenCopyTool();
  }
}

void CLocalMusicTitleWnd::ShowWholeLibrary() {
  ILocalMusicData* local = host::LocalMusic();
  CSongListBase* root = nullptr;
  // The root comes back through the reference argument; the current list changes only if the call
  // succeeds and the root is not null.
  if (local && local->GetRootList(root) && root) local->SetCurList(root);
}

std::string CLocalMusicTitleWnd::SearchText() const {
  if (!m_pSearchEdit) return {};
  std::string text = m_pSearchEdit->GetText();
  return text == kPlaceholder ? std::string() : text;
}

void CLocalMusicTitleWnd::OpenCopyTool() {
  ILocalMusicData* local = host::LocalMusic();
  if (!local) return;
  // The default equals the value compared with, so a missing setting counts as local content.
  const bool local_content =
      host::ConfigString(names::kSectionUiLocal, names::kKeyActiveLayer,
                         names::kValueLocalContent) == names::kValueLocalContent;
  int result = -1;
  // The active layer decides which module and which panel name the copy tool is opened with.
  if (local_content) {
    local->OpenCopyTool(names::kModLocalMusic, "", {}, "LOCALMUSIC_MULTPANEL_LOCALCONTENT",
                        &result);
  } else {
    local->OpenCopyTool(names::kModDownload, "", {}, "DOWNLOAD_MULTPANEL_LOCALCONTENT", &result);
  }
}

// `name` plays no part: showing any list clears both grouping switches, so neither stays marked
// for a view that has been left.
void CLocalMusicTitleWnd::OnShowList(const std::string& name) {
  if (m_pShowByDir) m_pShowByDir->Selected(false, false);
  if (m_pShowByArtist) m_pShowByArtist->Selected(false, false);
}

/*
 * Connects the title bar's controls to the local music module. The control handlers fetch the
 * module afresh on each event and do nothing while it is absent. Filtering is left to the module's
 * SearchSongs, and going back to the full library means making the module's root list current. The
 * constructor registers the object under two observer names once its controls are routed, and the
 * destructor takes both back.
 */
#include "local/LocalMusicTitleWnd.h"


#include "channel/HostAccess.h"
#include "datadef/SongListBase.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Option.h"

namespace {

// Serves as the box's tip and is also compared with the box's text, so the tip itself is not
// searched for. A user who types exactly this text therefore gets no search either.
constexpr const char* kPlaceholder = "搜索本地歌曲";
constexpr const char* kShowByDir = "btn_ShowByDir";
constexpr const char* kShowByArtist = "btn_ShowByArtist";
constexpr const char* kSearchButton = "searchlocalbutton";
constexpr const char* kCopyTool = "btn_CopyTool";
constexpr const char* kCopyToolNew = "btn_CopyTool_new";

constexpr int kArrangeByDir = 0;
constexpr int kArrangeByArtist = 1;

void Arrange(int grouping) {
  if (ILocalMusicData* local = host::LocalMusic()) local->SetArrangeType(grouping, 0);
}

}  // namespace

CLocalMusicTitleWnd::CLocalMusicTitleWnd() {
  // On hands back the control it is given, so one statement finds, routes and stores it. The same
  // edit then gets a second route for its text changes.
  m_pSearchEdit = routes.On(host::FindMain<CEditUI>("searchlocalmusicedit"), "lbuttondown",
                            [this](TNotifyUI&) { ShowWholeLibrary(); });
  routes.On(m_pSearchEdit, "textchanged", [this](TNotifyUI&) { FollowSearchText(); });
  if (m_pSearchEdit) m_pSearchEdit->SetTipValue(kPlaceholder);
  m_pShowByDir = routes.On(host::FindMain<COptionUI>(kShowByDir), "click",
                           [](TNotifyUI&) { Arrange(kArrangeByDir); });
  m_pShowByArtist = routes.On(host::FindMain<COptionUI>(kShowByArtist), "click",
                              [](TNotifyUI&) { Arrange(kArrangeByArtist); });
  m_pSearchButton = routes.On(host::FindMain<CButtonUI>(kSearchButton), "click",
                              [this](TNotifyUI&) { SearchBoxText(); });
  m_pCopyTool = routes.On(host::FindMain<CButtonUI>(kCopyTool), "click",
                          [this](TNotifyUI&) { OpenCopyTool(); });
  m_pCopyToolNew = routes.On(host::FindMain<CButtonUI>(kCopyToolNew), "click",
                             [this](TNotifyUI&) { OpenCopyTool(); });
  // Each observer base has its own address inside the object, so the cast picks the pointer that
  // belongs to the name. The destructor must repeat the same casts for the pointers to match.
  host::Register(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

CLocalMusicTitleWnd::~CLocalMusicTitleWnd() {
  host::Unregister(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

void CLocalMusicTitleWnd::FollowSearchText() {
  ILocalMusicData* local = host::LocalMusic();
  if (!local || !m_pSearchEdit) return;
  const std::string text = m_pSearchEdit->GetText();
  // An empty box brings the root list back, the placeholder leaves the current list alone, and
  // other text is searched at each change.
  if (text.empty()) {
    ShowWholeLibrary();
  } else if (text != kPlaceholder) {
    local->SearchSongs(text);
  }
}

void CLocalMusicTitleWnd::SearchBoxText() {
  ILocalMusicData* local = host::LocalMusic();
  if (!local) return;
  // The root list becomes current first, so a click with an empty box or only the placeholder
  // still ends on the whole library.
  ShowWholeLibrary();
  const std::string text = SearchText();
  if (!text.empty()) local->SearchSongs(text);
}

void CLocalMusicTitleWnd::ShowWholeLibrary() {
  ILocalMusicData* local = host::LocalMusic();
  CSongListBase* root = nullptr;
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
  // The fallback equals the value compared with, so a missing setting counts as the local content
  // layer.
  const bool local_content =
      host::ConfigString(names::kSectionUiLocal, names::kKeyActiveLayer,
                         names::kValueLocalContent) == names::kValueLocalContent;
  int result = -1;
  if (local_content) {
    local->OpenCopyTool(names::kModLocalMusic, "", {}, "LOCALMUSIC_MULTPANEL_LOCALCONTENT",
                        &result);
  } else {
    local->OpenCopyTool(names::kModDownload, "", {}, "DOWNLOAD_MULTPANEL_LOCALCONTENT", &result);
  }
}

void CLocalMusicTitleWnd::OnShowList(const std::string& name) {
  // The name is ignored: whichever list the download side reports as shown, both grouping switches
  // are deselected.
  if (m_pShowByDir) m_pShowByDir->Selected(false, false);
  if (m_pShowByArtist) m_pShowByArtist->Selected(false, false);
}

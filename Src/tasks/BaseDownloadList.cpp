#include "tasks/BaseDownloadList.h"

#include <climits>
#include <memory>
#include <optional>

#include "channel/HostAccess.h"
#include "INetSongObserver.h"
#include "JxLib/Diagnostics.h"
#include "channel/ModuleState.h"
#include "channel/ModuleEntryScope.h"
#include "datadef/LocalResource.h"
#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "host/Log.h"
#include "jxlib/JxPath.h"
#include "jxlib/StringUtil.h"
#include "jxlib/UrlEncode.h"
#include "jxlib/UserId.h"
#include "ui/List.h"

namespace {

constexpr DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
constexpr int kHtmlViewKind = 0;
constexpr const char* kErrorPage = "loaderror.html";
constexpr const char* kDownloadAreaQuery = "page=2";
constexpr size_t kUserIdBufferSize = 128;

std::string GetPageFolder() {
  std::string folder = host::ConfigString(names::kSectionNetSong, names::kKeyHtmlPath, "");
  if (!folder.empty()) return folder;
  return GetJxPath(kJxPathData) + "webdata\\netsong";
}

bool IsNetConnected() {
  auto* net = GetDataAs<ICheckNetData>(names::kModNetCheck);
  return net && net->IsConnected();
}

CSongListBase* FindTaskList(const std::string& list_name) {
  if (list_name.empty()) return nullptr;
  IDownloadData* download = host::Download();
  CSongListBase* list = nullptr;
  if (!download || !download->GetSongList(list_name, list)) return nullptr;
  return list;
}

}  // namespace

std::string GetPagePath(const std::string& file) { return GetPageFolder() + "\\" + file; }

std::string BuildPageUrl(const std::string& file, const std::string& query) {
  return GetPagePath(file) + query + GetPageUrlParams();
}

std::string GetPageUrlParams() {
  std::optional<std::string>& params = GetModuleState().page_url_params;
  if (!params) {
    char user_id[kUserIdBufferSize] = {};
    UserId::GetUserID(user_id, sizeof(user_id));
    // Both values come from outside the module; encoded, they stay values of
    // their parameters whatever they hold.
    const std::string version = host::ConfigString("config", "version", "");
    params = "&ver=" + UrlEncode::Encode(version) + "&id=" + UrlEncode::Encode(user_id);
  }
  return *params;
}

int GetSongFileSize(CSongInfoBase* song) {
  CLocalResource* local = song ? song->GetLocalRes() : nullptr;
  if (!local) return 0;
  const std::int64_t size = local->GetFileSize();
  if (size < 0) return 0;
  return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

CBaseDownloadList::CBaseDownloadList(const std::string& list_name) : listName(list_name) {
  host::Register(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
}

CBaseDownloadList::~CBaseDownloadList() {
  host::Unregister(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
  // Another owner may keep the view alive; it must not report to a dead panel.
  if (htmlView) htmlView->SetWebAction(nullptr);
  htmlView.reset();
}

void CBaseDownloadList::CreateDownloadPage() {
  if (!container) {
    container = host::FindMainControl(GetContainerName());
    if (container) container->SetVisible(true);
  }
  if (!panel) {
    panel = host::FindMainControl(GetPanelName());
    if (panel) panel->SetVisible(true);
  }
  if (!container || !panel || htmlView) return;
  auto* factory = GetDataAs<IIEProxyHostData>(names::kModHtmlHost);
  if (!factory) {
    JxLib::DiagnosticAssert("IIEProxyHostData", "CBaseDownloadList::CreateDownloadPage");
    return;
  }
  htmlView = MakeHtmlViewPtr(factory->CreateHtmlView(kHtmlViewKind));
  if (!htmlView) {
    JxLib::DiagnosticAssert("CreateHtmlView", "CBaseDownloadList::CreateDownloadPage");
    return;
  }
  htmlView->SetWebAction(this);
  htmlView->Create(host::MainWnd(), kViewStyle, panel->GetPos(), 1, 1, 1);
  viewRect = panel->GetPos();
  WriteModuleLog(names::kLogModule, 1, "CBaseDownloadList::CreateDownloadPage", "Navigate URL:%s",
                 GetPageUrl().c_str());
}

void CBaseDownloadList::ShowPage(bool show) {
  if (show && !host::IsChannelShown()) return;
  if (!htmlView || !container || !panel) return;
  container->SetVisible(show);
  panel->SetVisible(show);
  htmlView->Show(show, "");
}

void CBaseDownloadList::SyncViewPos() {
  if (!htmlView || !panel) return;
  const RECT& pos = panel->GetPos();
  if (pos == viewRect) return;
  viewRect = pos;
  htmlView->SetPos(viewRect);
}

void CBaseDownloadList::NavigatePage() {
  if (pageShown || !htmlView) return;
  LoadPage();
}

void CBaseDownloadList::Web_Reload(int value) {
  if (htmlView) LoadPage();
}

void CBaseDownloadList::LoadPage() {
  if (IsNetConnected()) {
    htmlView->Navigate(GetPageUrl(), 0);
  } else {
    Web_LoadError(GetPageUrl());
  }
}

void CBaseDownloadList::Web_LoadError(std::string url) {
  if (!host::IsChannelShown() || !IsPageSelected() || !htmlView) return;
  if (ContainsText(url, kDownloadAreaQuery)) {
    htmlView->Navigate(GetPagePath(kErrorPage), 0);
    htmlView->Show(true, "");
    return;
  }
  ShowPage(false);
}

void CBaseDownloadList::Web_CallMusic(std::string call, std::string* result) {
  ModuleEntryScope entry;
  if (StartsWith(call, "ShowWindow")) {
    if (!host::IsChannelShown() || !IsPageSelected() || GetListSongCount() != 0) return;
    pageShown = true;
    SyncViewPos();
    ShowPage(true);
    WriteModuleLog(names::kLogModule, 1, "CBaseDownloadList::Web_CallMusic", "SHOW URL:%s",
                   GetPageUrl().c_str());
  } else if (StartsWith(call, "LogPackDown")) {
    // Taken on purpose, so that it never reaches the net-song observers.
  } else if (StartsWith(call, "Navigate")) {
    NavigatePage();
  } else if (StartsWith(call, "JxMore")) {
    download_events::ShowList.Post(0, names::kPanelDownloadArea);
  } else if (StartsWith(call, "ABLog")) {
    LogUsage(call);
  } else {
    net_song_events::PageCall.Post(0, call);
  }
}

void CBaseDownloadList::LogUsage(const std::string& call) {
  const std::string name = Str2Upper(GetContainerName());
  if (ContainsText(call, "BAGDOWN")) {
    LogFeatureMsg(name + "_BAG", "");
  } else if (ContainsText(call, "SOMEDATA")) {
    LogFeatureMsg(name + "_SOMEDATA", "");
  } else if (ContainsText(call, "CONTENT")) {
    LogFeatureMsg(name + "_CONTENT", "");
  }
}

void CBaseDownloadList::OnPageRefresh(const std::string& page) {
  bool show = page == GetTabPageName();
  if (show && !listName.empty()) show = GetListSongCount() <= 0;
  SyncViewPos();
  ShowPage(show);
}

void CBaseDownloadList::OnPageLayout(const std::string& page) {
  if (page.empty() || page == GetTabPageName()) SyncViewPos();
}

void CBaseDownloadList::ReloadPageNamed(const std::string& name) {
  if (name == GetContainerName()) NavigatePage();
}

void CBaseDownloadList::CreatePageNamed(const std::string& name) {
  if (name == GetContainerName()) CreateDownloadPage();
}

void CBaseDownloadList::ShowPageNamed(const std::string& name, bool show) {
  ShowPage(name == GetTabPageName() ? show : false);
}

int CBaseDownloadList::GetListSongCount() {
  CSongListBase* list = FindTaskList(listName);
  return list ? static_cast<int>(list->GetSongInfoVector().size()) : 0;
}

CSongInfoBase* CBaseDownloadList::GetSongAt(int index) {
  CSongListBase* list = FindTaskList(listName);
  if (!list || index < 0) return nullptr;
  const std::vector<CSongInfoBase*>& songs = list->GetSongInfoVector();
  return index < static_cast<int>(songs.size()) ? songs[index] : nullptr;
}

void CBaseDownloadList::RebuildListItems() {
  CListUI* list = GetListUI();
  if (list) list->ResetRows(GetListSongCount());
}

int CBaseDownloadList::GetColumnLeft(int column) {
  CListUI* list = GetListUI();
  if (!list || column < 0) return 0;
  const TListInfoUI* info = list->GetListInfo();
  if (!info || column >= info->nColumns) return 0;
  return info->rcColumn[column].left;
}

int CBaseDownloadList::GetColumnWidth(int column) {
  CListUI* list = GetListUI();
  if (!list || column < 0) return 0;
  const TListInfoUI* info = list->GetListInfo();
  if (!info || column >= info->nColumns) return 0;
  return RectWidth(info->rcColumn[column]);
}

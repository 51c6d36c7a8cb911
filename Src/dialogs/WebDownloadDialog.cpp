/*
 * Hosts an HTML page in a native window and serves as the bridge between the two. The page's
 * requests arrive as text in Web_CallMusic, are matched by prefix through a series of handlers,
 * and are answered through a result string. In the other direction, login, logout, configuration
 * and charge notices come in through observers and either call a script function, update the
 * folder or reload the page. Serve supplies the songs and the channel; the page then sends the
 * chosen folder and songs, which CommitOf or HandToPhone passes on.
 */
#include "dialogs/WebDownloadDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "common/DownloadActions.h"
#include "dialogs/DownloadDialogSupport.h"
#include "common/DownloadPageJson.h"
#include "common/DownloadQuery.h"
#include "dialogs/FolderChoice.h"
#include "channel/HostAccess.h"
#include "INetSongObserver.h"
#include "JxLib/Diagnostics.h"
#include "datadef/SongInfoBase.h"
#include "host/Log.h"
#include "jxlib/JxPath.h"
#include "jxlib/StringUtil.h"
#include "ui/HorizontalLayout.h"

namespace {

constexpr DWORD kPageViewStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
constexpr size_t kLongPathLength = 50;

// The number N of a key "sN" (no leading zero), or 0.
int SongItemNumber(const std::string& key) {
  // At most nine digits pass, which keeps stol within range. "s12" gives 12, while "s", "s01" and
  // "s1x" give 0.
  if (key.size() < 2 || key.size() > 10 || key[0] != 's' || key[1] == '0') return 0;
  for (size_t i = 1; i < key.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(key[i]))) return 0;
  }
  const long number = std::stol(key.substr(1));
  return number > 0 && number <= INT32_MAX ? static_cast<int>(number) : 0;
}

}  // namespace

CWebDownloadDialog::CWebDownloadDialog() = default;

CWebDownloadDialog::~CWebDownloadDialog() {
  // A window destroyed without WM_CLOSE leaves the observers registered.
  UnregisterObservers();
}

LRESULT CWebDownloadDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // The base class still sees the message afterwards.
  if (message == WM_SONGRES_READY) OnSongResReady(wparam);
  return CJxBaseDialog::HandleMessage(message, wparam, lparam);
}

LRESULT CWebDownloadDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam,
                                     BOOL& handled) {
  const LRESULT result = CJxBaseDialog::OnCreate(message, wparam, lparam, handled);
  if (result != 0) return result;
  // Cleared first, so that creating the window again does not pile up a second close handler.
  routes_.Clear();
  routes_.On(FindControl("button_Close"), "click", [this](TNotifyUI&) { PostClose(); });
  OnInitDialog();
  CenterWindow();
  // Comes last, so that notices find the page address and the view already set up.
  RegisterObservers();
  return 0;
}

LRESULT CWebDownloadDialog::OnDestroy(UINT message, WPARAM wparam, LPARAM lparam,
                                      BOOL& handled) {
  UnregisterObservers();
  // The channel must drop the handle here, or it would keep one to a destroyed window.
  StoreWindowInChannel(nullptr);
  return CJxBaseDialog::OnDestroy(message, wparam, lparam, handled);
}

void CWebDownloadDialog::OnInitDialog() {
  // The handle goes to the channel first, so that resources delivered while
  // they are requested still reach this window.
  StoreWindowInChannel(hwnd_);
  RequestSongResources();

  // Stays all zeros when the skin has no "DownloadInfo" layout, and the view is then created with
  // an empty area.
  RECT rect{};
  m_pDownloadInfo = Find<CHorizontalLayoutUI>("DownloadInfo");
  if (m_pDownloadInfo) rect = m_pDownloadInfo->GetPos();
  OnSkinReady();
  m_strShowUrl = PageFolder().GetDialogPagePath(GetPageFile());
  // An existing view is kept; only the address is refreshed.
  if (m_pDownloadPage) {
    LogSetUp("m_pDownloadPage != NULL");
    return;
  }
  CreatePageView(rect);
}

void CWebDownloadDialog::CreatePageView(const RECT& rect) {
  LogSetUp("OnInitDialog Start");
  auto* views = GetDataAs<IIEProxyHostData>(names::kModHtmlHost);
  m_pDownloadPage = MakeHtmlViewPtr(views ? views->CreateHtmlView(0) : nullptr);
  bool created = false;
  if (m_pDownloadPage) {
    // Set before the page is shown, so that calls the page makes while loading already reach this
    // dialog.
    m_pDownloadPage->SetWebAction(this);
    created = m_pDownloadPage->Create(hwnd_, kPageViewStyle, rect, 1, 1, 1);
    m_pDownloadPage->Show(true, m_strShowUrl);
  }
  if (!created) LogSetUp("m_pDownloadPage->Create == false");
  if (m_strShowUrl.empty()) LogSetUp("m_strShowUrl.empty()");
  LogSetUp("OnInitDialog End");
}

void CWebDownloadDialog::RegisterObservers() {
  // The flag makes both functions harmless to repeat; OnDestroy and the destructor each
  // unregister.
  if (m_bObserving) return;
  // The cast selects the base that this observer list expects. With several bases the addresses
  // can differ, so UnregisterObservers must use the same casts.
  host::Register(names::kObsUser, static_cast<IUserDataObserver*>(this));
  host::Register(names::kObsConfig, static_cast<IConfigDataObserver*>(this));
  host::Register(names::kObsCharge, static_cast<IChargeDataObserver*>(this));
  m_bObserving = true;
}

void CWebDownloadDialog::UnregisterObservers() {
  if (!m_bObserving) return;
  host::Unregister(names::kObsUser, static_cast<IUserDataObserver*>(this));
  host::Unregister(names::kObsConfig, static_cast<IConfigDataObserver*>(this));
  host::Unregister(names::kObsCharge, static_cast<IChargeDataObserver*>(this));
  m_bObserving = false;
}

void CWebDownloadDialog::CallPage(const std::string& function, const std::string& argument) {
  if (m_pDownloadPage) m_pDownloadPage->CallJsFunction(function, argument);
}

void CWebDownloadDialog::Serve(DownloadRequest request, CDownloadChannel* channel) {
  // Replacing the request frees the songs of the previous one, so raw pointers taken from it end
  // here.
  m_Request = std::move(request);
  m_pChannel = channel;
}

void CWebDownloadDialog::Web_CallMusic(std::string call, std::string* result) {
  // The page view outlives the window; a late call finds nothing to act on.
  if (!hwnd_) {
    JxLib::DiagnosticAssert("window", "CWebDownloadDialog::Web_CallMusic after close: " +
                                          call.substr(0, call.find('?')));
    return;
  }
  // The caller may pass no result; the handlers can still write their answer without testing for
  // it.
  std::string ignored;
  std::string& answer = result ? *result : ignored;
  // The first handler that claims the call ends the search, so a subclass sees only what
  // HandleDownloadCall left over. Calls that nobody claims are posted to the page call observers.
  if (HandleDownloadCall(call, answer)) return;
  if (HandleOwnCall(call)) return;
  if (HandleAccountCall(call, answer)) return;
  net_song_events::PageCall.Post(0, call);
}

bool CWebDownloadDialog::HandleDownloadCall(const std::string& call, std::string& answer) {
  if (StartsWith(call, "DGetMusicListInfo")) {
    answer = BuildMusicList();
  } else if (StartsWith(call, "DGetSavePosition")) {
    // Emptied first, so without a download module the page gets no history, just the default
    // folder.
    m_vecPosition.clear();
    if (IDownloadData* download = host::Download()) download->GetSavePathHistory(m_vecPosition);
    answer = BuildSavePositionsJson(m_vecPosition, DefaultSongPath());
  } else if (StartsWith(call, "DSelectPosition")) {
    SelectSavePosition();
  } else if (StartsWith(call, "DClearPosition")) {
    if (IDownloadData* download = host::Download()) download->ClearSavePathHistory();
  } else if (StartsWith(call, "DMoreSetting")) {
    ShowDownloadSettings();
  } else if (StartsWith(call, "DHQConfig")) {
    answer = HandleHqConfig(CDownloadQuery(call));
  } else if (StartsWith(call, GetPayCallPrefix())) {
    HandlePay(call);
  } else if (StartsWith(call, "DDownload")) {
    DownloadSongs(CDownloadQuery(call));
  } else if (StartsWith(call, "DToPhone")) {
    DownloadSongsToPhone(CDownloadQuery(call));
  } else if (StartsWith(call, "DShowVIPGuide")) {
    if (auto* vip = GetDataAs<IVipData>(names::kModVip))
      vip->ShowVipGuide(hwnd_, 1, CDownloadQuery(call).GetInt("type"));
    LogABActMsg("ENTRY_DOWNLOAD:OpenVIP", nullptr);
  } else {
    return false;
  }
  return true;
}

bool CWebDownloadDialog::HandleAccountCall(const std::string& call, std::string& answer) {
  if (StartsWith(call, "DPhoneStatus")) {
    answer = PhoneStatus();
  } else if (StartsWith(call, "UserReg?")) {
    if (auto* user = GetDataAs<IUserData>(names::kModUser)) user->ShowRegister(hwnd_, 1);
  } else if (StartsWith(call, "UserLogin?")) {
    ShowLogin(call);
  } else if (StartsWith(call, "UserState?")) {
    answer = BuildUserQuery(true);
  } else {
    return false;
  }
  return true;
}

void CWebDownloadDialog::SelectSavePosition() {
  const std::string folder = ChooseSaveFolder(hwnd_);
  if (folder.empty()) return;
  // Measured in characters: 49 are shown whole, 50 or more are shortened.
  const std::string shown =
      Utf8Length(folder) >= kLongPathLength ? ShortenPathForDisplay(folder) : folder;
  // The full folder and its shown text are kept as a pair, from which ReadSavePath recovers the
  // folder when the page sends the short text.
  m_strPickedFolder = folder;
  m_strPickedDisplay = shown;
  CallPage("downSavePostion", shown);
  m_strSavePath = folder;
}

std::string CWebDownloadDialog::HandleHqConfig(const CDownloadQuery& query) {
  const std::string type = query.Get("type");
  if (type == "get")
    return std::to_string(host::ConfigInt(names::kSectionDownload, names::kKeyDownSongType, kQualityHigh));
  if (type != "set") return "";
  const std::string hq = query.Get("hq");
  const int level = query.GetInt("hq");
  // Comparing with the printed number rejects text that is not the plain form of it: "03" never
  // equals "3", nor does "2x" equal "2". The range test then limits what reaches the
  // configuration.
  if (hq.empty() || hq != std::to_string(level) || level < kQualityFluent || level > kQualityMv) {
    JxLib::DiagnosticAssert("hq", "CWebDownloadDialog::HandleHqConfig");
    return "";
  }
  host::SetConfigInt(names::kSectionDownload, names::kKeyDownSongType, level);
  return hq;
}

void CWebDownloadDialog::HandlePay(const std::string& call) {
  const size_t start = call.find("d1=");
  if (start == std::string::npos) return;
  const size_t begin = start + 3;
  const size_t end = call.find('&', begin);
  // For "d1=abc&x=1" this takes "abc"; without a following '&' it takes the rest of the call.
  const std::string value = call.substr(begin, end == std::string::npos ? end : end - begin);
  if (auto* vip = GetDataAs<IVipData>(names::kModVip)) vip->PayAndDownload(hwnd_, 1, value);
  LogABActMsg("ENTRY_DOWNLOAD:PayAndDownload", nullptr);
}

std::string CWebDownloadDialog::PhoneStatus() {
  auto* phone = GetDataAs<IAndroidMgrData>(names::kModAndroid);
  // Answers "0" unless the phone state is 1; only then is the device asked for its flag.
  if (!phone || phone->GetPhoneState() != 1) return "0";
  JxDeviceInfo device;
  phone->GetDeviceInfo(device);
  return device.device_flag != 0 ? "1" : "0";
}

void CWebDownloadDialog::ShowLogin(const std::string& call) {
  int type = 0;
  const size_t start = call.find("type=");
  if (start != std::string::npos && start + 5 < call.size() &&
      std::isdigit(static_cast<unsigned char>(call[start + 5])))
    type = call[start + 5] - '0';
  if (auto* user = GetDataAs<IUserData>(names::kModUser)) user->ShowLogin(hwnd_, 1, 0, type, 0, 0);
}

void CWebDownloadDialog::OnLogin() {
  JxUserInfo user;
  auto* users = GetDataAs<IUserData>(names::kModUser);
  // The page is told only when the user record can be read, so it never receives a login with just
  // a device id.
  if (!users || !users->GetCurrentUser(user)) return;
  CallPage("downOnLogin", BuildUserQuery(false));
}

void CWebDownloadDialog::OnLogout() { CallPage("downOnLogout", ""); }

void CWebDownloadDialog::OnConfigChanged(std::string section, std::string key) {
  // Only the key is compared, whatever the section. A change replaces the folder held by the
  // dialog, including one just picked, and passes it to the download module.
  if (key != names::kKeySongPath) return;
  m_strSavePath = DefaultSongPath();
  if (IDownloadData* download = host::Download()) download->SetSavePath(m_strSavePath);
}

void CWebDownloadDialog::OnChargeInfoReady() {
  // Loads the page again from its address, so the page asks for its data anew.
  if (m_pDownloadPage && !m_strShowUrl.empty()) m_pDownloadPage->Navigate(m_strShowUrl, 0);
}

void CWebDownloadDialog::OnChargeInfoChanged() { OnChargeInfoReady(); }

std::vector<PageSongItem> CWebDownloadDialog::ParseSongItems(const CDownloadQuery& query) {
  // Only the items present are visited, so a huge "n" costs nothing.
  const int count = query.GetInt("n");
  std::vector<std::pair<int, std::string>> present;
  for (const auto& [key, value] : query.values()) {
    const int number = SongItemNumber(key);
    // With n=3 and the keys s1, s3, s7 and an empty s2, only items 1 and 3 remain.
    if (number > 0 && number <= count && !value.empty()) present.emplace_back(number, value);
  }
  // Sorted by number, since as text "s10" would come before "s2". The items returned follow that
  // order with the gaps closed.
  std::sort(present.begin(), present.end());
  std::vector<PageSongItem> items;
  for (const auto& [number, value] : present) items.push_back(ParseSongItem(value));
  return items;
}

std::vector<CSongInfoBase*> CWebDownloadDialog::RawSongs(const ParsedSongs& songs) {
  // The pointers are borrowed: the parsed songs must outlive each use of this list.
  std::vector<CSongInfoBase*> raw;
  for (const auto& song : songs) raw.push_back(song.get());
  return raw;
}

void CWebDownloadDialog::ReadSavePath(const CDownloadQuery& query) {
  m_strSavePath = query.GetText("pos");
  // The page shows a long folder shortened and may send that text back.
  if (!m_strPickedDisplay.empty() && m_strSavePath == m_strPickedDisplay)
    m_strSavePath = m_strPickedFolder;
}

// On success the member itself becomes the resolved folder, so a later CommitOf carries that form.
bool CWebDownloadDialog::ValidateSavePathNow() { return ValidateSavePath(hwnd_, m_strSavePath); }

DownloadCommit CWebDownloadDialog::CommitOf(std::vector<CSongInfoBase*> songs) const {
  // The commit gets its own copy of the folder, and what CommitDownload resolves does not come
  // back to the member.
  return DownloadCommit::For(hwnd_, m_strSavePath, m_Request, std::move(songs));
}

void CWebDownloadDialog::HandToPhone(const std::vector<CSongInfoBase*>& songs, int level,
                                     bool report_charges) {
  RecordPackSource(m_Request.source());
  // Logs the songs of the request, while the ones sent are those passed in, which may be fewer.
  LogDownloadedRids(m_Request.songs());
  host::SetConfigBool(names::kSectionDownload, names::kKeyDownload2Phone, true);
  if (IDownloadData* download = host::Download()) {
    int out = -1;
    download->DownloadToPhone(songs, level, m_Request.source(), out, "");
  }
  if (report_charges) ReportCharges(songs, level);
  PostClose();
}

// Posted, not sent, so the window closes only after the current page call or click has returned.
void CWebDownloadDialog::PostClose() { PostMessage(WM_CLOSE); }

std::string CWebDownloadDialog::DefaultSongPath() {
  // The standard songs folder is the fallback when no path has been stored.
  return host::ConfigString(names::kSectionSetting, names::kKeySongPath, GetJxPath(kJxPathSongs));
}

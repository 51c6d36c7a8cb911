/*
 * Lets the user download one song or a batch at one chosen quality, to the computer or to a phone.
 * Serve has to supply the request before the window is created, because OnCreate reads it and may
 * download at once without showing the dialog. A single song's formats arrive later with
 * WM_SONGRES_READY, which refills m_Offered and rebuilds the options. Options, painted lines and
 * the logo's click area all take their place from OptionTop, so they stay aligned. m_nDownSongType
 * and m_strSavePath carry the choices into both download paths.
 */
#include "dialogs/DownSettingDialog.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/DownloadActions.h"
#include "dialogs/DownloadCommit.h"
#include "channel/DownloadChannel.h"
#include "dialogs/DownloadDialogSupport.h"
#include "common/DownloadPageJson.h"
#include "dialogs/FolderChoice.h"
#include "channel/HostAccess.h"
#include "INetSongObserver.h"
#include "IVIPDataObserver.h"
#include "channel/ModuleState.h"
#include "common/PageSongItem.h"
#include "dialogs/PathListDialog.h"
#include "datadef/SongInfoBase.h"
#include "host/Log.h"
#include "jxlib/JxPath.h"
#include "jxlib/StringUtil.h"
#include "os/OsServices.h"
#include "os/Window.h"
#include "ui/BallonWnd.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/CheckBox.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"
#include "ui/VerticalLayout.h"

namespace {

constexpr const char* kLogTag = "CDownSettingDialog";
constexpr const char* kLoadingText = "正在加载歌曲信息...";
constexpr const char* kFont = "Default.FontName";

constexpr const char* kSectionModDownload = "ModDownloadConf";
constexpr const char* kKeyNotipChooseSong = "NotipChooseSong";
constexpr const char* kKeyAppRecommend = "AppRecommend";
constexpr const char* kKeyUserDefineMq = "userdefinemq";
constexpr const char* kSectionVivo = "VIVO";
constexpr const char* kSectionVipWnd = "VPWWndConf";
constexpr const char* kKeyMvHistory = "MVHistory";
constexpr const char* kKeyShowDownNotice = "ShowDownNotice";
constexpr const char* kKeyFirstShowLocalMusic = "FirstShowLocalMusic";

constexpr const char* kDefaultVivoText = "乐享极智-vivo智能手机推荐您欣赏Hi-Fi品质音乐";
constexpr DWORD kVivoColorWarm = 0xFFD78C00;
constexpr DWORD kVivoColorGrey = 0xFF999999;
// Only the path of this page is fixed; the host is a setting of ours.
constexpr const char* kDefaultPayInfoUrl = "https://vip.jx.example/vip2013/st/PayInfo2013";

constexpr DWORD kRecommendViewStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
constexpr int kBalloonMs = 3000;
// Both limits are inclusive and measured by Utf8Length: a browsed path of length 50 is shortened,
// while a path of that length picked from the list is shown whole.
constexpr std::size_t kShortenBrowsedFrom = 50;
constexpr std::size_t kShortenListedFrom = 51;

constexpr const char* kRadioNormal = "Download_Radio_1.png";
constexpr const char* kRadioHot = "Download_Radio_2.png";
constexpr const char* kRadioSelected = "Download_Radio_3.png";
constexpr const char* kRadioDisabled = "Download_Radio_4.png";
constexpr const char* kOptionGroup = "songinfo";

// Geometry of the song area, from the area's top-left corner.
constexpr int kHeaderLeft = 24;
constexpr int kOptionLeft = 100;
constexpr int kOptionSize = 16;
constexpr int kIconLeft = 124;
constexpr int kNameLeft = 146;
constexpr int kSizeLeft = 230;
constexpr int kSizeRight = 330;
constexpr int kVipLogoLeft = 332;
constexpr int kVipLogoWidth = 28;
constexpr int kVivoWidth = 100;
constexpr int kLineHeight = 20;
constexpr DWORD kLineTextColor = 0xFF333333;
constexpr DWORD kSizeTextColor = 0xFF999999;

// The first option's top and the step, by the number of offered formats.
constexpr int kOptionTops[] = {115, 111, 107, 103, 99, 97};
// Entry n - 1 of both tables serves n formats. Four formats start at 103 with a step of 35, which
// puts the options at 103, 138, 173 and 208.
constexpr int kOptionSteps[] = {43, 39, 35, 31, 27, 23};
// Used for a count outside 1 to 6; slot 4 then lies at 96 + 4 * 27 = 204.
constexpr int kOtherOptionTop = 96;
constexpr int kOtherOptionStep = 27;

// Video formats, best first.
constexpr int kVideoFormatFirst = 15;
constexpr int kVideoFormatLast = 10;

// The format named in the first-time balloon.
const char* BalloonFormatName(int level) {
  // Indexed by QualityLevel, so the names must keep that enum's order. A level outside the range,
  // such as -1 for no choice, gives an empty string.
  static constexpr const char* kNames[] = {"WMA", "MP3 128K", "MP3 320K", "APE", "MKV"};
  return level >= 0 && level < kQualityLevelCount ? kNames[level] : "";
}

// Quality icons 1 to 4 are lossless, super, high and fluent; 5 is the MV.
std::string QualityIcon(int level) {
  // Lossless, level 3, gives icon 1 and fluent, level 0, gives icon 4. The MV needs its own case
  // because 4 - 4 would give 0.
  const int index = level == kQualityMv ? 5 : 4 - level;
  return StringFormat("icon_uidownload_songquality_%d.png", index);
}

bool IsCompactMode(IMainFrame* frame) {
  // The frame must not be null; the caller checks it.
  const int mode = frame->GetWindowMode();
  return mode == IMainFrame::kWindowMini || mode == IMainFrame::kWindowFullScreen;
}

// A phone is connected and can take downloads.
bool CanDownloadToPhone(IAndroidMgrData* phone, int state) {
  // State 1 alone is not enough: the device must also answer with a nonzero device_flag.
  if (!phone || state != 1) return false;
  JxDeviceInfo device;
  return phone->GetDeviceInfo(device) && device.device_flag != 0;
}

// Only web addresses go to the browser; anything else in the setting is refused.
bool IsWebAddress(const std::string& url) {
  const std::string lower = Str2Lower(url);
  std::size_t rest = 0;
  if (StartsWith(lower, "https://")) {
    rest = 8;
  } else if (StartsWith(lower, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() <= rest) return false;
  // Spaces and control characters are refused anywhere in the address. Without the cast, bytes of
  // 0x80 and above would be negative where char is signed and would count as control characters.
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

POINT ScreenPointOf(HWND window, const CControlUI* control, int dx, int dy) {
  RECT window_rect{};
  // GetPos is relative to the dialog, so the window's screen corner is added to it, and then the
  // caller's offset from the control's own corner.
  GetWindowRect(window, &window_rect);
  const RECT& pos = control->GetPos();
  return POINT{window_rect.left + pos.left + dx, window_rect.top + pos.top + dy};
}

}  // namespace

CDownSettingDialog::CDownSettingDialog() {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\DownloadSettingDialog.xml");
}

// Covers a dialog that goes away without OnDestroy. After OnDestroy a second Detach finds nothing
// to undo, since the first one cleared the flag and the handle.
CDownSettingDialog::~CDownSettingDialog() { Detach(); }

void CDownSettingDialog::Serve(DownloadRequest request, CDownloadChannel* channel) {
  m_Request = std::move(request);
  m_pChannel = channel;
}

std::string CDownSettingDialog::GetRecommendPagePath(const std::string& file) {
  std::string& folder = GetModuleState().recommend_folder;
  // The folder is kept in the module state once it is known. While the setting is empty, each call
  // reads it again.
  if (folder.empty()) folder = host::ConfigString(names::kSectionNetSong, names::kKeyHtmlPath, "");
  if (folder.empty()) return "";
  return folder + "\\" + file;
}

LRESULT CDownSettingDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  LRESULT result = CJxBaseDialog::OnCreate(message, wparam, lparam, handled);
  if (result != 0) return result;
  m_pSongInfo = Find<CVerticalLayoutUI>("layout_songinfo");
  // From here on RenderControl paints the lines beside the options that BuildFormatOptions puts
  // into the same layout.
  if (m_pSongInfo) m_pSongInfo->SetRenderCallback(this);
  m_pBtnStartPc = Find<CButtonUI>("button_startdownload_pc");
  m_pBtnStartPhone = Find<CButtonUI>("button_startdownload_phone");
  m_pEditPath = FindControl("edit_path");
  m_pAppCommend = FindControl("JxAppCommend");
  // The controls are looked up before this call because WireControls binds a route to m_pEditPath.
  WireControls();
  // False means that there is nothing to ask: the request is empty, or CheckShowDialog has already
  // called DownloadToComputer.
  if (!OnInitDialog()) {
    if (m_Request.songs().empty())
      WriteModuleLog(names::kLogModule, 1, kLogTag, "OnInitDialog: no song to download");
    // Gone before any modal run could wait on it, whatever the download did.
    SendMessage(WM_CLOSE);
    return 0;
  }
  CenterWindow();
  // Registered last, so a dialog that closes at once above never receives observer calls.
  RegisterObservers();
  return 0;
}

void CDownSettingDialog::RegisterObservers() {
  // A second registration would outlive Detach, which unregisters each observer once.
  if (m_bRegistered) return;
  host::Register(names::kObsMainFrame, static_cast<IMainFrameObserver*>(this));
  host::Register(names::kObsNetCheck, static_cast<ICheckNetConnectObserver*>(this));
  host::Register(names::kObsConfig, static_cast<IConfigDataObserver*>(this));
  host::Register(names::kObsAndroid, static_cast<IAndroidMgrDataObserver*>(this));
  m_bRegistered = true;
}

void CDownSettingDialog::Detach() {
  if (m_bRegistered) {
    host::Unregister(names::kObsMainFrame, static_cast<IMainFrameObserver*>(this));
    host::Unregister(names::kObsNetCheck, static_cast<ICheckNetConnectObserver*>(this));
    host::Unregister(names::kObsConfig, static_cast<IConfigDataObserver*>(this));
    host::Unregister(names::kObsAndroid, static_cast<IAndroidMgrDataObserver*>(this));
    m_bRegistered = false;
  }
  // The channel's handle is cleared only while it is still the one recorded here; if another
  // window has stored its own since, that one stays.
  if (m_pChannel && m_hRecordedWnd && m_pChannel->m_hSettingDlgWnd == m_hRecordedWnd) {
    m_pChannel->m_hSettingDlgWnd = nullptr;
  }
  m_hRecordedWnd = nullptr;
}

LRESULT CDownSettingDialog::OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  // The path list and the recommendation page were both given a pointer to this dialog, so they go
  // first, before the base class finishes the destruction.
  ClosePathList();
  m_pRecommendPage.reset();
  Detach();
  return CJxBaseDialog::OnDestroy(message, wparam, lparam, handled);
}

bool CDownSettingDialog::OnInitDialog() {
  if (m_Request.songs().empty()) return false;
  if (m_pChannel) {
    // Recorded before anything can start a download, and remembered in m_hRecordedWnd so that
    // Detach can tell whether the entry is still this dialog's.
    m_pChannel->m_hSettingDlgWnd = hwnd_;
    m_hRecordedWnd = hwnd_;
  }
  m_bVivoWord = host::ConfigBool(kSectionVivo, "IsOpenWord", true);
  m_bVivoImage = host::ConfigBool(kSectionVivo, "IsOpenImage", true);
  m_strVivoText = host::ConfigString(kSectionVivo, "VivoDescription", kDefaultVivoText);
  m_dwVivoColor =
      host::ConfigInt(kSectionVivo, "VivoColorType", 0) == 0 ? kVivoColorWarm : kVivoColorGrey;
  // The order matters. InitTitles uses the VIVO values read above, BuildFormatOptions selects the
  // level that LoadDownSongType settles, and CheckShowDialog may download at once with the folder
  // from InitSavePath and that level.
  InitTitles();
  InitAppRecommend();
  RefreshPhoneButton();
  InitSavePath();
  LoadDownSongType();
  BuildFormatOptions();
  for (const char* name : {"text_Vip1", "text_Vip2", "button_OpenVip"}) {
    if (CControlUI* control = FindControl(name)) control->SetVisible(true);
  }
  return CheckShowDialog();
}

void CDownSettingDialog::InitTitles() {
  const std::vector<CSongInfoBase*>& songs = m_Request.songs();
  // Only a single song needs its resources here: a batch shows its five preferences whatever the
  // songs offer.
  if (songs.size() == 1) {
    if (IDownloadData* download = host::Download()) download->RequestSongRes(songs.front(), 0);
  }
  CControlUI* title1 = FindControl("text_title1");
  CControlUI* title2 = FindControl("text_title2");
  std::string first;
  std::string second;
  if (!m_Request.source().empty()) {
    first = kPackDownloadTitle;
    second = m_Request.source();
    if (CControlUI* intros = FindControl("download_oper_intros")) {
      intros->SetText("(同时下载歌词、专辑封面、专辑简介)");
    }
  } else if (songs.size() == 1 && songs.front()) {
    first = "下载歌曲";
    second = songs.front()->GetSongName() + "-" + songs.front()->GetArtist();
  } else {
    first = "批量下载";
    second = "您共选择了" + std::to_string(songs.size()) + "首歌曲下载";
  }
  if (title1) title1->SetText(first);
  if (title2) title2->SetText(second);
  CControlUI* vivo = FindControl("text_vivo_title");
  if (vivo && m_bVivoWord) {
    vivo->SetText(m_strVivoText);
    vivo->SetTextColor(m_dwVivoColor);
    vivo->SetVisible(true);
  }
}

void CDownSettingDialog::InitAppRecommend() {
  const bool show = host::ConfigBool(kSectionModDownload, kKeyAppRecommend, true);
  if (m_pAppCommend) m_pAppCommend->SetVisible(show);
  // The strip holds a child window with the page, so the dialog is layered only while the strip is
  // hidden.
  m_PaintManager.SetLayered(!show);
  if (!show || !m_pAppCommend) return;
  RECT window{};
  GetWindowRect(hwnd_, &window);
  // Each call makes the window taller by kRecommendHeight, so this method must run once per
  // window, as it does from OnInitDialog.
  ResizeClient(RectWidth(window), RectHeight(window) + kRecommendHeight);
  if (!m_pRecommendPage) {
    auto* html_host = GetDataAs<IIEProxyHostData>(names::kModHtmlHost);
    if (!html_host) return;
    m_pRecommendPage = MakeHtmlViewPtr(html_host->CreateHtmlView(0));
    if (!m_pRecommendPage) return;
    // Set before Navigate, so that the page already has this dialog to call when it loads.
    m_pRecommendPage->SetWebAction(this);
    m_pRecommendPage->Create(hwnd_, kRecommendViewStyle, m_pAppCommend->GetPos(), 1, 1, 1);
  }
  const std::string page = GetRecommendPagePath("downloadAD.html");
  if (page.empty()) {
    // Without a page folder there is nothing to show; the strip stays empty.
    WriteModuleLog(names::kLogModule, 1, kLogTag, "InitAppRecommend: no page folder");
    return;
  }
  m_pRecommendPage->Navigate(page, 0);
}

void CDownSettingDialog::RefreshPhoneButton() {
  if (!m_pBtnStartPhone) return;
  auto* phone = GetDataAs<IAndroidMgrData>(names::kModAndroid);
  const int state = phone ? phone->GetPhoneState() : 0;
  // The icon below still follows the state read before this refresh. When a new status is
  // reported, OnPhoneStatusChanged runs this method again.
  if (phone && state > 1) phone->RefreshPhoneState(0);
  m_pBtnStartPhone->SetIcon(CanDownloadToPhone(phone, state) ? "icon_download_phone.png"
                                                             : "icon_download_phone_disable.png");
}

void CDownSettingDialog::InitSavePath() {
  IDownloadData* download = host::Download();
  if (!download) return;
  // With one folder and the clear action the history has two entries and the folder is taken; with
  // the clear action alone it has one, and the module's current save path is used.
  m_vecPosition.clear();
  download->GetSavePathHistory(m_vecPosition);
  // The last entry of the history is the clear action, not a folder.
  m_strSavePath = m_vecPosition.size() >= 2 ? m_vecPosition.front() : download->GetSavePath();
  if (m_pEditPath) m_pEditPath->SetText(m_strSavePath);
}

// Decides whether the dialog is needed. Despite the key's name, true means ask. With false, a
// stored level of 0 to 2 downloads at once, while lossless and MV, 3 and 4, still bring up the
// dialog.
bool CDownSettingDialog::CheckShowDialog() {
  if (host::ConfigBool(names::kSectionSetting, names::kKeyNoTipDownSongEver, true)) return true;
  const int stored = host::ConfigInt(names::kSectionDownload, names::kKeyDownSongType, kQualitySuper);
  if (stored >= kQualityLossless) return true;
  // OnCreate closes the window after this returns, whatever came of the download, so the result is
  // false in every case.
  DownloadToComputer();
  return false;
}

void CDownSettingDialog::LoadDownSongType() {
  int level = host::ConfigInt(names::kSectionDownload, names::kKeyDownSongType, m_nDownSongType);
  // BuildFormatOptions uses the level as an array index in effect, so a stored value outside 0 to
  // 4 is replaced by the high quality.
  if (level < 0 || level >= kQualityLevelCount) {
    WriteModuleLog(names::kLogModule, 1, kLogTag, "LoadDownSongType: stored level %d is invalid",
                   level);
    level = kQualityHigh;
  }
  m_nDownSongType = level;
  // A stored 2 is accepted only once the kKeyUserDefineMq flag is set. The first time, the level
  // becomes 1 and is saved together with the flag, so a 2 that is stored later is kept.
  if (level == kQualitySuper &&
      !host::ConfigBool(names::kSectionDownload, kKeyUserDefineMq, false)) {
    m_nDownSongType = kQualityHigh;
    host::SetConfigBool(names::kSectionDownload, kKeyUserDefineMq, true);
    host::SetConfigInt(names::kSectionDownload, names::kKeyDownSongType, kQualityHigh);
  }
}

bool CDownSettingDialog::IsCloudAacSong() const {
  if (m_Request.songs().size() != 1) return false;
  const CSongInfoBase* song = m_Request.songs().front();
  // A true result promises callers a non-null first song with a non-null AAC resource;
  // DrawSongArea uses both without asking again.
  return song && song->IsCloudSong() && song->GetAAC();
}

CDownSettingDialog::OfferedFormats CDownSettingDialog::ReadOfferedFormats() const {
  OfferedFormats formats;
  IDownloadData* download = host::Download();
  // Without resources or the download module every level counts as not offered.
  if (!m_pNetRes || !download) return formats;
  for (int level = kQualityFluent; level <= kQualityLossless; ++level) {
    formats.offered[level] =
        m_pNetRes->FindFormat(download->GetFormatForLevel(level), formats.info[level]);
  }
  // Tries the ids 15 down to 10 and stops at the first one found, so the song gets at most one MV
  // line, with that format's data in info[kQualityMv].
  for (int id = kVideoFormatFirst; id >= kVideoFormatLast; --id) {
    if (m_pNetRes->FindFormat(id, formats.info[kQualityMv])) {
      formats.offered[kQualityMv] = true;
      break;
    }
  }
  return formats;
}

std::vector<CDownSettingDialog::SongLine> CDownSettingDialog::SongLines() const {
  std::vector<SongLine> lines;
  // The cloud AAC song has a line of its own that DrawSongArea draws separately, and without
  // resources there are no lines yet.
  if (IsCloudAacSong() || !m_pNetRes) return lines;
  // Music goes from best to worst and the MV last. The slot is the number of lines so far, so
  // missing levels leave no gap: a song with lossless, high and MV gets slots 0, 1 and 2.
  for (int level = kQualityLossless; level >= kQualityFluent; --level) {
    if (m_Offered.offered[level]) lines.push_back(SongLine{level, static_cast<int>(lines.size())});
  }
  if (m_Offered.offered[kQualityMv]) {
    lines.push_back(SongLine{kQualityMv, static_cast<int>(lines.size())});
  }
  return lines;
}

int CDownSettingDialog::OptionTop(int slot) const {
  // The spacing depends on m_nFormatCount, so the count has to be right before options are added
  // or lines are drawn. With two formats, slot 1 lies at 111 + 39 = 150.
  const bool listed = m_nFormatCount >= 1 && m_nFormatCount <= 6;
  const int top = listed ? kOptionTops[m_nFormatCount - 1] : kOtherOptionTop;
  const int step = listed ? kOptionSteps[m_nFormatCount - 1] : kOtherOptionStep;
  return top + slot * step;
}

void CDownSettingDialog::RemoveFormatOptions() {
  // Names every option member of both sets, so that none keeps pointing at a control the layout
  // has removed. A new option member has to be added here as well.
  for (COptionUI** option :
       {&m_pApeFirst, &m_pMp3320First, &m_pMp3128First, &m_pWmaFirst, &m_pMkvFirst, &m_pApeSong,
        &m_pMp3320Song, &m_pMp3128Song, &m_pWmaSong, &m_pMkvSong, &m_pAacSong}) {
    // The route's handler holds a plain pointer to the option, so it is forgotten before the
    // layout lets the option go.
    routes_.Forget(*option);
    if (*option && m_pSongInfo) m_pSongInfo->Remove(*option);
    *option = nullptr;
  }
}

COptionUI* CDownSettingDialog::AddFormatOption(const char* name, int slot) {
  auto owned = std::make_unique<COptionUI>();
  COptionUI* option = owned.get();
  option->SetName(name);
  option->SetNormalImage(kRadioNormal);
  option->SetHotImage(kRadioHot);
  option->SetSelectedImage(kRadioSelected);
  option->SetDisabledImage(kRadioDisabled);
  option->SetFloat(true);
  // Relies on m_nFormatCount being final; a later change would not move an option that already
  // exists.
  const int top = OptionTop(slot);
  option->SetFloatPos(RECT{kOptionLeft, top, kOptionLeft + kOptionSize, top + kOptionSize});
  // Ownership passes to the layout, and the returned pointer only refers to the control. Callers
  // make sure that m_pSongInfo is not null.
  m_pSongInfo->Add(std::move(owned));
  option->SetGroup(kOptionGroup);
  routes_.On(option, "selectchanged", [this, option](TNotifyUI&) { OnFormatSelected(option); });
  return option;
}

void CDownSettingDialog::SelectOptionOfLevel(int level) {
  // Batches and single songs have separate option members, and the set not in use is null. A level
  // without an option therefore selects nothing.
  const bool several = m_Request.songs().size() > 1;
  COptionUI* option = nullptr;
  switch (level) {
    case kQualityLossless: option = several ? m_pApeFirst : m_pApeSong; break;
    case kQualitySuper: option = several ? m_pMp3320First : m_pMp3320Song; break;
    case kQualityHigh: option = several ? m_pMp3128First : m_pMp3128Song; break;
    case kQualityFluent: option = several ? m_pWmaFirst : m_pWmaSong; break;
    case kQualityMv: option = several ? m_pMkvFirst : m_pMkvSong; break;
    default: break;
  }
  if (option) option->Selected(true, false);
}

void CDownSettingDialog::BuildFormatOptions() {
  // Starting from no options lets this method run again when resources arrive, without doubling
  // the controls.
  RemoveFormatOptions();
  m_Offered = ReadOfferedFormats();
  if (!m_pSongInfo || m_Request.songs().empty()) return;
  if (m_Request.songs().size() > 1) {
    // The slots 0 to 4 follow the order of the labels in DrawPriorityArea; changing one without
    // the other would put an option beside the wrong text.
    m_pApeFirst = AddFormatOption("DownAPEFirst", 0);
    m_pMp3320First = AddFormatOption("DownMp3320First", 1);
    m_pMp3128First = AddFormatOption("DownMp3128First", 2);
    m_pWmaFirst = AddFormatOption("DownWMAFirst", 3);
    m_pMkvFirst = AddFormatOption("DownMKVFirst", 4);
    SelectOptionOfLevel(m_nDownSongType);
    if (m_pBtnStartPc) m_pBtnStartPc->SetEnabled(true);
  } else if (IsCloudAacSong()) {
    // Set before the option is added because OptionTop picks the spacing from it: one format puts
    // the option at 115.
    m_nFormatCount = 1;
    m_pAacSong = AddFormatOption("DownAACSong", 0);
    m_pAacSong->Selected(true, false);
  } else if (m_pNetRes) {
    std::vector<SongLine> lines = SongLines();
    // Takes the slot from the same lines that DrawSongArea paints, so an option always sits beside
    // its own text.
    auto slot_of = [&lines](int level) {
      auto it = std::find_if(lines.begin(), lines.end(),
                             [level](const SongLine& line) { return line.level == level; });
      return it == lines.end() ? 0 : it->slot;
    };
    // Both arrays are indexed by QualityLevel, from fluent at 0 to the MV at 4, and must keep that
    // order.
    static constexpr const char* kSongOptions[] = {"DownWMASong", "DownMP3128Song",
                                                   "DownMP3320Song", "DownAPESong",
                                                   "DownMKVSong"};
    COptionUI** created[] = {&m_pWmaSong, &m_pMp3128Song, &m_pMp3320Song, &m_pApeSong,
                             &m_pMkvSong};
    // A level the song lacks moves the choice one level down.
    for (int level = kQualityMv; level >= kQualityFluent; --level) {
      // The descending loop lets a lowered choice be tested again at the next level. With fluent
      // and high offered and lossless chosen, the choice goes from 3 to 2 to 1 and stays there.
      if (m_Offered.offered[level]) {
        *created[level] = AddFormatOption(kSongOptions[level], slot_of(level));
      } else if (m_nDownSongType == level) {
        m_nDownSongType = level - 1;
      }
    }
    // Nothing at or below the choice is offered, so the lowest level above it is taken: with high
    // chosen and only lossless offered, the choice drops to -1 and then becomes 3. If nothing at
    // all is offered it stays -1, which DownloadToComputer refuses.
    if (m_nDownSongType < 0) {
      for (int level = kQualityFluent; level <= kQualityMv; ++level) {
        if (!m_Offered.offered[level]) continue;
        m_nDownSongType = level;
        break;
      }
    }
    SelectOptionOfLevel(m_nDownSongType);
    // A song that offers nothing cannot be downloaded.
    if (m_pBtnStartPc) m_pBtnStartPc->SetEnabled(!lines.empty());
  }
  m_pSongInfo->Invalidate();
}

void CDownSettingDialog::OnSongResReady(CSongInfoBase* song) {
  if (!song || !song->GetNetResSet()) {
    WriteModuleLog(names::kLogModule, 1, kLogTag, "WM_SONGRES_READY without resources");
    return;
  }
  // The dialog keeps a copy and points m_pNetRes at it, so later painting does not depend on the
  // delivered record staying alive.
  m_NetRes = *song->GetNetResSet();
  m_pNetRes = &*m_NetRes;
  if (m_Request.songs().empty() || !m_Request.songs().front()) return;
  if (m_Request.songs().front()->GetRid() != m_pNetRes->GetRid()) return;
  m_Offered = ReadOfferedFormats();
  // Counted before the options are rebuilt, since OptionTop spaces them by this number. The MV
  // counts as one format like each music level.
  m_nFormatCount = static_cast<int>(std::count(m_Offered.offered.begin(), m_Offered.offered.end(), true));
  BuildFormatOptions();
}

LRESULT CDownSettingDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SONGRES_READY:
      OnSongResReady(reinterpret_cast<CSongInfoBase*>(wparam));
      break;
    case WM_KEYDOWN:
      if (wparam == VK_ESCAPE) PostMessage(WM_CLOSE);
      break;
    case WM_ACTIVATEAPP:
      // The path list is a window of its own, so switching applications or pressing a button on
      // the dialog has to close it from here.
      ClosePathList();
      break;
    case WM_LBUTTONDOWN: {
      // The casts to short keep the sign, so a word of 0xFFFF becomes -1 rather than 65535 when
      // the press lies left of or above the window.
      const POINT point{static_cast<short>(lparam & 0xFFFF),
                        static_cast<short>((lparam >> 16) & 0xFFFF)};
      // The result is not needed: a press on the logo closes the path list like any other, and the
      // base class still gets the message.
      if (m_pSongInfo) OnControlPress(m_pSongInfo, point);
      ClosePathList();
      break;
    }
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      ClosePathList();
      break;
    default:
      break;
  }
  return CJxBaseDialog::HandleMessage(message, wparam, lparam);
}

void CDownSettingDialog::WireControls() {
  // Old routes go first, so wiring twice does not run an action twice.
  routes_.Clear();
  // Binds a button by its name to a member function without parameters; controls whose handlers
  // need something else are routed one by one.
  auto click = [this](const char* name, void (CDownSettingDialog::*action)()) {
    routes_.On(FindControl(name), "click", [this, action](TNotifyUI&) { (this->*action)(); });
  };
  routes_.On(FindControl("button_Close"), "click", [this](TNotifyUI&) { PostMessage(WM_CLOSE); });
  click("button_startdownload_pc", &CDownSettingDialog::DownloadToComputer);
  click("button_startdownload_phone", &CDownSettingDialog::DownloadToPhone);
  click("checkbox_notip", &CDownSettingDialog::ShowFirstTimeBalloon);
  click("button_browserdir", &CDownSettingDialog::BrowseFolder);
  routes_.On(FindControl("label_moresetting"), "click",
             [](TNotifyUI&) { ShowDownloadSettings(); });
  click("button_selectpath", &CDownSettingDialog::OpenPathList);
  click("button_viewlimit", &CDownSettingDialog::OpenVipLimitPage);
  routes_.On(FindControl("button_OpenVip"), "click", [](TNotifyUI&) { PostVipGuide(); });
  // Folders typed by hand reach the download through this route.
  routes_.On(m_pEditPath, "textchanged",
             [this](TNotifyUI&) { m_strSavePath = m_pEditPath->GetText(); });
}

void CDownSettingDialog::OnFormatSelected(COptionUI* option) {
  // An option that reports losing the selection is ignored; only the one that gained it sets the
  // level.
  if (!option->IsSelected()) return;
  // `option` is never null, so the unset members of the other set cannot match it. The AAC option
  // matches no branch and leaves the level as it was.
  if (option == m_pApeFirst || option == m_pApeSong) {
    m_nDownSongType = kQualityLossless;
  } else if (option == m_pMp3320First || option == m_pMp3320Song) {
    m_nDownSongType = kQualitySuper;
  } else if (option == m_pMp3128First || option == m_pMp3128Song) {
    m_nDownSongType = kQualityHigh;
  } else if (option == m_pWmaFirst || option == m_pWmaSong) {
    m_nDownSongType = kQualityFluent;
  } else if (option == m_pMkvFirst || option == m_pMkvSong) {
    m_nDownSongType = kQualityMv;
  }
}

void CDownSettingDialog::FocusPathEdit() {
  if (m_pEditPath) m_pEditPath->SetFocus();
}

// Runs from the button, and also from CheckShowDialog before the dialog is shown, so it relies
// only on what OnInitDialog has set up by then.
void CDownSettingDialog::DownloadToComputer() {
  IDownloadData* download = host::Download();
  if (!download || m_Request.songs().empty()) return;
  // The level is -1 when the song offers no format at all.
  if (m_nDownSongType < 0) {
    WriteModuleLog(names::kLogModule, 1, kLogTag, "DownloadToComputer: no format chosen");
    return;
  }
  DownloadCommit commit = DownloadCommit::For(hwnd_, m_strSavePath, m_Request, m_Request.songs());
  // One level stands for the whole request here, unlike the multi-song dialog, which passes a
  // level for each song.
  commit.levels = {m_nDownSongType};
  commit.level = m_nDownSongType;
  commit.list_request = m_Request.is_list_request();
  const CommitResult result = CommitDownload(commit);
  // After a bad folder the user can correct the path at once. Any outcome but kStarted returns
  // before the settings, the notice and the closing below.
  if (result.outcome == CommitOutcome::kBadFolder) FocusPathEdit();
  if (result.outcome != CommitOutcome::kStarted) return;
  // The ticked box means: do not ask again, download at once next time.
  auto* no_tip = Find<CCheckBoxUI>("checkbox_notip");
  if (no_tip && no_tip->GetCheck()) {
    // False makes CheckShowDialog skip the dialog next time, provided that the stored level is
    // below lossless.
    host::SetConfigBool(names::kSectionSetting, names::kKeyNoTipDownSongEver, false);
  }
  ShowDownloadStartedTip(result.handed_over);
  PostMessage(WM_CLOSE);
}

void CDownSettingDialog::DownloadToPhone() {
  IDownloadData* download = host::Download();
  if (!download || m_Request.songs().empty()) return;
  const std::vector<CSongInfoBase*>& songs = m_Request.songs();
  // The right comes first and the folder second; settings, pack source and log are written only
  // after both have passed.
  if (!CheckQualityRight(m_nDownSongType, songs.front())) return;
  if (!ValidateSavePath(hwnd_, m_strSavePath)) {
    FocusPathEdit();
    return;
  }
  SavePhoneDownloadSettings(m_nDownSongType, m_strSavePath);
  RecordPackSource(m_Request.source());
  LogDownloadedRids(songs);
  int out = -1;
  // The phone always gets the high quality MP3.
  if (download->DownloadToPhone(songs, kQualityHigh, m_Request.source(), out, "")) {
    // Remembered only when the module accepted the songs.
    host::SetConfigBool(names::kSectionDownload, names::kKeyDownload2Phone, true);
  }
  PostPhoneDownloadDone(true);
  PostMessage(WM_CLOSE);
}

void CDownSettingDialog::ShowPathInEdit(const std::string& path, std::size_t shorten_from) {
  if (!m_pEditPath) return;
  m_pEditPath->SetText(Utf8Length(path) >= shorten_from ? ShortenPathForDisplay(path) : path);
}

void CDownSettingDialog::BrowseFolder() {
  const std::string path = ChooseSaveFolder(hwnd_);
  // An empty path means that no folder was chosen; the current one stays.
  if (path.empty()) return;
  m_strSavePath = path;
  ShowPathInEdit(path, kShortenBrowsedFrom);
}

void CDownSettingDialog::ClosePathList() { m_pPathListDlg.reset(); }

void CDownSettingDialog::OpenPathList() {
  ClosePathList();
  IDownloadData* download = host::Download();
  if (!download || !m_pEditPath) return;
  // The history is read again so that the index OnPathListChoose gets refers to the same entries
  // the list shows.
  m_vecPosition.clear();
  download->GetSavePathHistory(m_vecPosition);
  m_pPathListDlg = std::make_unique<CPathListDialog>(this, m_vecPosition);
  const RECT& edit = m_pEditPath->GetPos();
  // The list opens with its top-left corner at the edit's bottom-left corner, in screen
  // coordinates.
  const POINT below = ScreenPointOf(hwnd_, m_pEditPath, 0, RectHeight(edit));
  if (!m_pPathListDlg->Create(hwnd_, "", 0, WS_EX_TOOLWINDOW, below.x, below.y, 0, 0)) {
    m_pPathListDlg.reset();
    return;
  }
  m_pPathListDlg->ShowWindow(true, false);
}

void CDownSettingDialog::OnPathListChoose(int index) {
  if (index < 0 || index >= static_cast<int>(m_vecPosition.size())) return;
  // With two folders and the clear action, indexes 0 and 1 choose a folder and index 2 clears the
  // history, leaving the current folder alone.
  if (index == static_cast<int>(m_vecPosition.size()) - 1) {
    if (IDownloadData* download = host::Download()) download->ClearSavePathHistory();
    return;
  }
  m_strSavePath = m_vecPosition[index];
  ShowPathInEdit(m_strSavePath, kShortenListedFrom);
}

void CDownSettingDialog::ShowFirstTimeBalloon() {
  // The balloon appears once. The flag is set only after it was shown, so a missing check box does
  // not use it up.
  if (host::ConfigBool(kSectionModDownload, kKeyNotipChooseSong, false)) return;
  CControlUI* check = FindControl("checkbox_notip");
  if (!check) return;
  const bool several = m_Request.songs().size() > 1;
  const std::string first = several ? "以后可到下载设置中重新设置" : "如需更改可到下载设置中重新设置";
  // Only a single song names the preferred format; for a batch the second text is a blank.
  const std::string second =
      several ? " " : std::string("以后将优先为您下载") + BalloonFormatName(m_nDownSongType) + "格式";
  CBallonWnd::GetBallon()->ShowBallon(first, second, ScreenPointOf(hwnd_, check, 25, 12), false,
                                      kBalloonMs, 0, hwnd_);
  host::SetConfigBool(kSectionModDownload, kKeyNotipChooseSong, true);
}

// Gives two independent notices: a one-time switch to the downloading page, and a balloon for the
// first two started downloads.
void CDownSettingDialog::ShowDownloadStartedTip(int count) {
  IMainFrame* frame = host::MainFrame();
  const bool compact = frame && IsCompactMode(frame);
  if (host::ConfigBool(names::kSectionApp, kKeyShowDownNotice, true)) {
    // Cleared before the switch, so the page is brought to the front for one download only. In
    // compact mode the channel is not shown, but the tab and list are still set.
    host::SetConfigBool(names::kSectionApp, kKeyShowDownNotice, false);
    if (frame && !compact) frame->ShowChannel(names::kChannelId, "");
    if (auto* tabs = host::FindMain<CTabLayoutUI>(names::kRightTabs)) {
      tabs->SelectItem(names::kPageDownloading);
    }
    download_events::PageRefresh(names::kPageDownloading);
    if (IDownloadData* download = host::Download()) download->ShowSongList(names::kListDownloading);
  }
  // A count of 0 gives the first text and 1 gives the second, which names the number of songs;
  // from 2 on there is no balloon.
  const int shown = host::ConfigInt(names::kSectionUiLocal, kKeyFirstShowLocalMusic, 0);
  CControlUI* entry = host::FindMainControl("btn_channel_download");
  if (frame && !compact && !frame->IsBalloonSuppressed() && entry && (shown == 0 || shown == 1)) {
    const std::string title = shown == 0 ? "下载任务已开始" : "歌曲已经开始下载";
    const std::string body = shown == 0 ? "请到下载页面查看。"
                                        : "有" + std::to_string(count) +
                                              "首歌加入到下载列表中.\r\n点击“下载”可以查看...";
    // The balloon points at the middle of the entry's lower edge.
    const RECT& pos = entry->GetPos();
    CBallonWnd::GetBallon()->ShowBallon(
        body, title, ScreenPointOf(frame->GetMainWnd(), entry, RectWidth(pos) / 2, RectHeight(pos)),
        false, kBalloonMs, 0, frame->GetMainWnd());
  }
  // Counts started downloads, not balloons shown, so a download in compact mode uses up one of the
  // two.
  host::SetConfigInt(names::kSectionUiLocal, kKeyFirstShowLocalMusic, shown + 1);
}

void CDownSettingDialog::OpenVipLimitPage() {
  const std::string url = host::ConfigString(kSectionVipWnd, kKeyMvHistory, kDefaultPayInfoUrl);
  // The address comes from the settings, so it is checked before the system is asked to open it.
  if (!IsWebAddress(url)) {
    WriteModuleLog(names::kLogModule, 1, kLogTag,
                   "button_viewlimit: the stored address is not a web address");
    return;
  }
  os::Backend().OpenUrl(url);
}

void CDownSettingDialog::OnMainFrameStateChanged(int state) { ClosePathList(); }

void CDownSettingDialog::OnNetCheckResult(bool connected) {
  const int count = static_cast<int>(m_Request.songs().size());
  // Repeats the request from InitTitles once the network is there, since a single song has no
  // options until its resources arrive.
  if (connected && count == 1) {
    if (IDownloadData* download = host::Download()) {
      download->RequestSongRes(m_Request.songs().front(), 0);
    }
  }
  WriteModuleLog(names::kLogModule, 1, "CDownSettingDialog::NetConnect_State",
                 "bConnect:%d, songsize=%d", connected ? 1 : 0, count);
}

void CDownSettingDialog::OnConfigChanged(std::string section, std::string key) {
  // Only the key is compared. The new folder goes to the dialog, the edit and the download module,
  // so that all three agree.
  if (key != names::kKeySongPath) return;
  const std::string folder =
      host::ConfigString(names::kSectionSetting, names::kKeySongPath, GetJxPath(kJxPathSongs));
  m_strSavePath = folder;
  if (m_pEditPath) m_pEditPath->SetText(folder);
  if (IDownloadData* download = host::Download()) download->SetSavePath(folder);
}

void CDownSettingDialog::OnPhoneStatusChanged(int status) { RefreshPhoneButton(); }

void CDownSettingDialog::Web_CallMusic(std::string call, std::string* result) {
  if (StartsWith(call, "ShowWindow")) {
    // The page is placed over its strip only once the dialog is visible; an earlier call is
    // dropped.
    if (hwnd_ && IsWindowVisible(hwnd_) && m_pRecommendPage && m_pAppCommend) {
      m_pRecommendPage->SetPos(m_pAppCommend->GetPos());
      m_pRecommendPage->Show(true, "");
    }
    return;
  }
  // Every call other than ShowWindow is passed on to the observers; `result` is left unwritten.
  net_song_events::PageCall.Post(0, call);
}

RECT CDownSettingDialog::VipLogoRect(const RECT& area) const {
  // Painting and OnControlPress both ask here, so the logo is clickable exactly where it is drawn.
  // Without an MV line the rectangle is empty, contains no point and makes every press miss.
  for (const SongLine& line : SongLines()) {
    if (line.level != kQualityMv) continue;
    const int top = area.top + OptionTop(line.slot) - 2;
    return RECT{area.left + kVipLogoLeft, top, area.left + kVipLogoLeft + kVipLogoWidth,
                top + kLineHeight};
  }
  return RECT{};
}

bool CDownSettingDialog::OnControlPress(CControlUI* control, POINT point) {
  if (control != m_pSongInfo) return false;
  const RECT logo = VipLogoRect(control->GetPos());
  if (!PtInRect(logo, point)) return false;
  PostVipGuide();
  return true;
}

void CDownSettingDialog::DrawLine(ICanvas& canvas, const RECT& area, int slot,
                                  const std::string& icon, const std::string& name,
                                  const std::string& size_text, bool& vivo_drawn) {
  // A line is 20 high and an option 16, so starting 2 above the option centres the two on each
  // other.
  const int top = area.top + OptionTop(slot) - 2;
  const int bottom = top + kLineHeight;
  const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  canvas.DrawImage(icon, RECT{area.left + kIconLeft, top + 2, area.left + kIconLeft + 16, top + 18});
  // A line without a size text (the AAC line) carries its size in the name.
  const int name_right = size_text.empty() ? kSizeRight : kSizeLeft;
  canvas.DrawText(name, RECT{area.left + kNameLeft, top, area.left + name_right, bottom}, kFont,
                  kLineTextColor, format);
  if (!size_text.empty()) {
    canvas.DrawText(size_text, RECT{area.left + kSizeLeft, top, area.left + kSizeRight, bottom},
                    kFont, kSizeTextColor, format);
  }
  // The promotion image sits beside the first line only.
  if (m_bVivoImage && !vivo_drawn) {
    canvas.DrawImage("download_vivo.png",
                     RECT{area.right - kVivoWidth - 10, top, area.right - 10, bottom});
    vivo_drawn = true;
  }
}

void CDownSettingDialog::DrawPriorityArea(ICanvas& canvas, const RECT& area) {
  // Labels, slots and icon numbers share one order, best music first and the MV last: slot 0 is
  // APE with icon 1, slot 4 is MKV with icon 5.
  static constexpr const char* kLabels[] = {"优先下载APE格式", "优先下载MP3(320K)",
                                            "优先下载MP3(128K)", "优先下载WMA格式", "下载MKV格式"};
  const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  for (int slot = 0; slot < 5; ++slot) {
    const int top = area.top + OptionTop(slot) - 2;
    canvas.DrawImage(StringFormat("icon_uidownload_songquality_%d.png", slot + 1),
                     RECT{area.left + kIconLeft, top + 2, area.left + kIconLeft + 16, top + 18});
    canvas.DrawText(kLabels[slot],
                    RECT{area.left + kNameLeft, top, area.left + kSizeRight, top + kLineHeight},
                    kFont, kLineTextColor, format);
  }
}

void CDownSettingDialog::DrawSongArea(ICanvas& canvas, const RECT& area) {
  const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  // Headers fill the column from 24 to 100, left of the options, on the line of the given slot.
  auto header = [&](const char* text, int slot) {
    const int top = area.top + OptionTop(slot) - 2;
    canvas.DrawText(text, RECT{area.left + kHeaderLeft, top, area.left + kOptionLeft, top + kLineHeight},
                    kFont, kLineTextColor, format);
  };
  bool vivo_drawn = false;
  if (IsCloudAacSong()) {
    const CNetResource* aac = m_Request.songs().front()->GetAAC();
    // A rate of 0 is shown as 48K; a rate of 64 gives "/64K".
    const std::string rate = aac->GetKpbs() == 0 ? "/48K" : "/" + std::to_string(aac->GetKpbs()) + "K";
    header("歌曲资源:", 0);
    DrawLine(canvas, area, 0, "icon_uidownload_aac.png",
             "流畅音质  " + FormatFileSize(aac->GetFileSize()) + rate, "", vivo_drawn);
    return;
  }
  // Stays until OnSongResReady has stored the resources and invalidated the area.
  if (!m_pNetRes) {
    canvas.DrawText(kLoadingText, area, kFont, kSizeTextColor,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  const std::vector<SongLine> lines = SongLines();
  // The MV comes last in the lines, so it is in front only when the song offers no music; then
  // only the MV header is drawn.
  if (!lines.empty() && lines.front().level != kQualityMv) header("歌曲资源:", 0);
  for (const SongLine& line : lines) {
    if (line.level == kQualityMv) {
      header("MV资源:", line.slot);
      DrawLine(canvas, area, line.slot, QualityIcon(kQualityMv), QualityLevelName(kQualityMv),
               LevelSizeText(kQualityMv, m_Offered.info[kQualityMv]), vivo_drawn);
      canvas.DrawImage("vip_logo.png", VipLogoRect(area));
      continue;
    }
    DrawLine(canvas, area, line.slot, QualityIcon(line.level), QualityLevelName(line.level),
             LevelSizeText(line.level, m_Offered.info[line.level]), vivo_drawn);
  }
}

void CDownSettingDialog::RenderControl(ICanvas& canvas, CControlUI* control, const RECT& rect) {
  if (control != m_pSongInfo || m_Request.songs().empty()) return;
  // The same split as in BuildFormatOptions, so the text painted always belongs to the set of
  // options that was created.
  if (m_Request.songs().size() > 1) {
    DrawPriorityArea(canvas, rect);
  } else {
    DrawSongArea(canvas, rect);
  }
}

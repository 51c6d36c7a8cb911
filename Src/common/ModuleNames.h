// The names the module shares with its host: data modules, observer names,
// task lists, pages of the right-hand tab layout and the
// configuration keys used in more than one place.
#pragma once

namespace names {

// Data modules.
inline constexpr const char* kModDownload = "moddownload";
// Being inline, each constant is one object shared by all source files that include it. They are
// plain pointers: == between two of them compares addresses, so one side must be a std::string, as
// in ConfirmDelete, to compare the texts.
inline constexpr const char* kModLocalMusic = "modlocalmusicdata";
inline constexpr const char* kModMainFrame = "IMainFrame";
inline constexpr const char* kModUser = "modUser_1";
// User and charge names share the modUser_ prefix and differ only in the number: 1 and 3 here are
// data modules, 2 and 4 below are observers.
inline constexpr const char* kModCharge = "modUser_3";
inline constexpr const char* kModVip = "modvip";
inline constexpr const char* kModAndroid = "modandroidmgr";
inline constexpr const char* kModPlayList = "modplaylist_1";
inline constexpr const char* kModNowPlaying = "modplaylsit_2";
inline constexpr const char* kModNetCheck = "modsyslist_2";
inline constexpr const char* kModDownloadPack = "moddownloadpack";
inline constexpr const char* kModRadio = "modradio_1";
inline constexpr const char* kModUpdateWeb = "modUpdateWeb_1";
inline constexpr const char* kModHtmlHost = "IIEProxyHostData";
// Easily taken for kModPlayList: the two texts differ only by the "ui" after "mod".
inline constexpr const char* kModUiPlayList = "moduiplaylist_1";

// Observer names.
inline constexpr const char* kObsDownload = "moddownloadobserver";
inline constexpr const char* kObsLocalMusic = "modlocalmusicobserver";
// Observer names cannot be derived from the module names: the main frame's data goes by
// "IMainFrame", its observers by "mainframe_1".
inline constexpr const char* kObsMainFrame = "mainframe_1";
inline constexpr const char* kObsVip = "modvipobserver";
inline constexpr const char* kObsAndroid = "modandroidmgrobserver";
inline constexpr const char* kObsUser = "modUser_2";
inline constexpr const char* kObsCharge = "modUser_4";
inline constexpr const char* kObsConfig = "modConfigOb";
inline constexpr const char* kObsNetCheck = "modsyslist_4";
inline constexpr const char* kObsNetSong = "modnetsong_5";

// The registration argument of every observer.
inline constexpr int kObserverKind = 2;

// Task lists of the download module.
inline constexpr const char* kListDownloading = "正在下载";
// These texts are keys and not just captions: ConfirmDelete compares the list name it gets with
// kListDownloading to choose its question, so a reworded or re-encoded text would no longer match
// names passed in from elsewhere.
inline constexpr const char* kListDownloaded = "已下载";
inline constexpr const char* kListFailed = "下载失败";

// The download channel.
inline constexpr int kChannelId = 6;

// Main window controls and the pages of "downloadrightwnd".
inline constexpr const char* kRightTabs = "downloadrightwnd";
inline constexpr const char* kPageDownloading = "downloadingpanel";
inline constexpr const char* kPageDownloadingEmpty = "downloademptywnd";
inline constexpr const char* kPageDownloaded = "recentdownedpanel";
inline constexpr const char* kPageDownloadedEmpty = "downloadedemptywnd";
// One text serves two roles: here a tab page, in kContainerDownloadArea a web panel's container.
// Weigh a change to one against the other.
inline constexpr const char* kPageDownloadArea = "DownloadArea";
inline constexpr const char* kPageLocalMusic = "localmusicpanel";
inline constexpr const char* kPageLocalEmpty = "localemptywnd";

// Containers of the web panels (also their names in page messages).
inline constexpr const char* kContainerDownloadArea = "DownloadArea";
// Not the page name above: "DownloadEmpty" is the container, "downloademptywnd" the page of the
// tab layout.
inline constexpr const char* kContainerDownloadEmpty = "DownloadEmpty";
// Only the letters "ed" set this apart from kContainerDownloadEmpty, so a mix-up still compiles
// and shows up only at run time.
inline constexpr const char* kContainerDownloadedEmpty = "DownloadedEmpty";
inline constexpr const char* kPanelDownloadArea = "DownloadAreaPanel";

// Delay of page reload requests.
inline constexpr int kPageReloadDelayMs = 100;

// Texts and titles used by several pages and dialogs.
inline constexpr const char* kMessageBoxTitle = "Jx提示";
inline constexpr const char* kGroupDefault = "列表组1";
inline constexpr const char* kGroupUser = "列表组2";

// Configuration.
inline constexpr const char* kSectionSetting = "Setting";
inline constexpr const char* kSectionDownload = "downloadsetting";
inline constexpr const char* kSectionApp = "App";
inline constexpr const char* kSectionNetSong = "netsong";
inline constexpr const char* kSectionLocalLib = "localmusiclib";
inline constexpr const char* kSectionUiLocal = "uilocalmusic";
// Nothing here ties a key to its section; the caller has to pass the right pair. Case varies
// between keys, "songpath" beside "ShowDownType", so use the constants instead of retyping them.
inline constexpr const char* kKeySongPath = "songpath";
inline constexpr const char* kKeyTempPath = "temppath";
inline constexpr const char* kKeyNoTipDownSongEver = "NoTipDownSongEver";
inline constexpr const char* kKeyShowDownType = "ShowDownType";
inline constexpr const char* kKeyTimingShutDownTime = "TimingShutDownTime";
inline constexpr const char* kKeyNoTipDownloadAppExit = "NoTipDownloadAppExit";
inline constexpr const char* kKeyIsExitWhenDowning = "IsExitWhenDowning";
inline constexpr const char* kKeyDownSongType = "downsongtype";
inline constexpr const char* kKeyIsDownCover = "isdowncover";
inline constexpr const char* kKeyIsDownLyric = "isdownlyric";
inline constexpr const char* kKeyDownload2Phone = "Download2Phone";
inline constexpr const char* kKeyHtmlPath = "htmlpath";
inline constexpr const char* kKeyShowLocalNotice = "ShowLocalNotice";
inline constexpr const char* kKeyScanType = "scantype";
inline constexpr const char* kKeyIsTipRecoTip = "istiprecotip";
inline constexpr const char* kKeyActiveLayer = "activelayer";
inline constexpr const char* kValueLocalContent = "LocalContent";

// Log files.
inline constexpr const char* kLogModule = "UIDownload.txt";
// A bare file name; the folder is up to the code that opens it.
inline constexpr const char* kLogCharge = "DownloadCharge.txt";

}  // namespace names

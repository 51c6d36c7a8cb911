/*
 * Supplies the building blocks that a download passes through before and after it is handed over.
 * ValidateSavePath, ClassifySongs and CheckQualityRight are the gates that CommitDownload runs in
 * that order; the charge and RID helpers report on the songs that pass. The page folder and the
 * user query serve the dialogs' HTML pages instead. Apart from the folder cached in
 * CDialogPageFolder, nothing is kept between calls: modules are fetched from the host each time
 * and tested for null before use.
 */
#include "dialogs/DownloadDialogSupport.h"

#include <array>

#include "common/DownloadActions.h"
#include "channel/HostAccess.h"
#include "IVIPDataObserver.h"
#include "JxLib/Diagnostics.h"
#include "datadef/SongInfoBase.h"
#include "host/Log.h"
#include "jxlib/CodePage.h"
#include "jxlib/JxPath.h"
#include "jxlib/Path.h"
#include "jxlib/StringUtil.h"
#include "jxlib/UrlEncode.h"
#include "jxlib/UserId.h"
#include "os/Time.h"
#include "ui/JxMessageBox.h"

namespace {

constexpr const char* kPageSet = "netsong";
constexpr const char* kKeyHtmlUpdateDay = "htmlupdateday";
constexpr int kSecondsPerDay = 86400;

constexpr const char* kNoFolderText = "请选择歌曲保存目录。";
constexpr const char* kCreateFolderText = "您输入的文件夹好像不存在，在所选位置创建此文件夹？";
constexpr const char* kNotWritableText = "您选择的文件夹不能写入，换个文件夹试试。";

// The longest name of one folder and the longest path the file system takes.
constexpr size_t kNameMax = 255;
constexpr size_t kPathMax = 4095;

// Why a resolved folder cannot be used at all, or nullptr. A folder is used
// where the file system finds it, so a relative one would land beside the
// program; names it cannot store are refused before anything is made.
const char* UnusableFolderReason(const std::string& folder) {
  // The checks run on the native form, since that is what the file system will see.
  const std::string native = Dir::ToNative(folder);
  if (native.empty() || native.front() != '/') return "relative folder";
  if (native.size() > kPathMax) return "folder path too long";
  size_t start = 0;
  while (start < native.size()) {
    size_t end = native.find('/', start);
    if (end == std::string::npos) end = native.size();
    // Lengths are in bytes: "/music/pop" gives pieces of 0, 5 and 3, and a name of 86 Chinese
    // characters at three UTF-8 bytes each makes 258 and is refused.
    if (end - start > kNameMax) return "folder name too long";
    start = end + 1;
  }
  return nullptr;
}

int ShowBox(HWND owner, int height, const char* text, int style) {
  CJxMessageBox box(300, height);
  return box.ShowMessageBox(owner, text, names::kMessageBoxTitle, style);
}

// The file part of a page name: "download_single.html?downtype=mv" is the
// file "download_single.html" loaded with a query.
std::string PageFileOf(const std::string& file) {
  // Without a '?' find gives npos, and substr then keeps the whole name.
  return file.substr(0, file.find('?'));
}

std::string DeviceId() {
  // Zero-filled, so the buffer reads as an empty string if no id is written into it.
  std::array<char, 128> buffer{};
  UserId::GetUserID(buffer.data(), buffer.size());
  return buffer.data();
}

std::string QueryValue(const std::string& text) {
  return UrlEncode::EncodeQuery(AnsiToUtf8(text));
}

}  // namespace

std::string CDialogPageFolder::GetDialogPagePath(const std::string& file) {
  // Once the folder is known, later calls only join the name to it; the test for a missing page
  // below belongs to the first call.
  if (!folder_.empty()) return Dir::JoinPath(folder_, file);
  folder_ = TrimString(host::ConfigString(names::kSectionNetSong, names::kKeyHtmlPath, ""));
  if (folder_.empty()) {
    const std::string data = GetJxPath(kJxPathData);
    const char separator = Dir::SeparatorOf(data);
    folder_ = data + "webdata" + separator + "netsong";
  }
  // The query is cut off for this test, because no file on disk carries it; the returned path
  // keeps it.
  if (!Dir::IsExistFile(Dir::JoinPath(folder_, PageFileOf(file)))) {
    if (auto* update = GetDataAs<IUpdateWebData>(names::kModUpdateWeb))
      update->UpdateWebPages(kPageSet, folder_, 1);
    host::SetConfigString(names::kSectionNetSong, names::kKeyHtmlPath, folder_);
    // Stored as whole days since the epoch: 172800 seconds become day 2.
    host::SetConfigInt(names::kSectionNetSong, kKeyHtmlUpdateDay,
                       static_cast<int>(os::NowSeconds() / kSecondsPerDay));
  }
  return Dir::JoinPath(folder_, file);
}

// The checks go from the text alone to the disk, so a folder that is refused for its name is never
// created. save_path is written only at the end, and a false return leaves the caller's text as it
// was.
bool ValidateSavePath(HWND owner, std::string& save_path) {
  const std::string trimmed = TrimString(save_path);
  if (trimmed.empty()) {
    ShowBox(owner, 130, kNoFolderText, kJxBoxOk);
    return false;
  }
  // A control character (an encoded NUL above all) would cut the folder
  // short where it touches the file system; bytes that are not UTF-8 could
  // be neither stored nor shown again.
  if (Dir::HasControlCharacter(trimmed) || !IsUtf8(trimmed)) {
    WriteModuleLog(names::kLogModule, 1, "ValidateSavePath",
                   "folder with a control character or not UTF-8");
    ShowBox(owner, 149, kNotWritableText, kJxBoxOk);
    return false;
  }
  const std::string folder = Dir::NormalizePath(trimmed);
  // Text that was not blank can still resolve to nothing, so emptiness is tested again after
  // normalizing.
  if (folder.empty()) {
    ShowBox(owner, 130, kNoFolderText, kJxBoxOk);
    return false;
  }
  if (const char* reason = UnusableFolderReason(folder)) {
    WriteModuleLog(names::kLogModule, 1, "ValidateSavePath", "%s", reason);
    ShowBox(owner, 149, kNotWritableText, kJxBoxOk);
    return false;
  }
  if (!Dir::IsDirectory(folder)) {
    // The question names the folder it creates, as resolved.
    const std::string question = std::string(kCreateFolderText) + "\n" + folder;
    // Any answer but the first button counts as a no, and the download stops without a further
    // message.
    if (ShowBox(owner, 149, question.c_str(), kJxBoxYesNo) != kJxAnswerFirstButton) return false;
    if (!Dir::CreateDirectory(folder)) {
      ShowBox(owner, 149, kNotWritableText, kJxBoxOk);
      return false;
    }
  }
  // This also covers a folder that was created just above.
  if (!Dir::CanWriteInFolder(folder)) {
    ShowBox(owner, 149, kNotWritableText, kJxBoxOk);
    return false;
  }
  save_path = folder;
  return true;
}

bool CheckQualityRight(int level, CSongInfoBase* first_song) {
  IDownloadData* download = host::Download();
  if (!download) {
    JxLib::DiagnosticAssert("download", "CheckQualityRight");
    return false;
  }
  // The level is mapped to a format id first; the account check, the VIP right and the notice all
  // work on that id.
  const int format_id = download->GetRightFormat(level);
  auto* vip = GetDataAs<IVipData>(names::kModVip);
  const int right = vip ? vip->GetFormatRight(format_id) : 0;
  if (auto* user = GetDataAs<IUserData>(names::kModUser)) {
    // A refusal by the account check returns before the VIP result is looked at, so neither the
    // guide nor the purchase notice is posted.
    if (!user->CheckDownloadRight(format_id, 1)) return false;
  }
  if (right == 1) {
    PostVipGuide();
    return false;
  }
  // Right 1 asks for the guide, 2 and 3 post the notice with the song; other values pass.
  if (right == 2 || right == 3) {
    vip_events::VipNotice9.Post(0, first_song, static_cast<SongFileType>(format_id));
    return false;
  }
  return true;
}

int ChargeKbpsForFormat(int format_id) {
  switch (format_id) {
    case 1: return 96;
    case 2: case 3: case 4: return 128;
    case 5: return 192;
    case 6: return 320;
    case 7: return 48;
    case 8: return 1000;
    case 9: return 128;
    case 10: return 487;
    case 11: return 977;
    // An id outside the table is reported as 128.
    default: return 128;
  }
}

void ReportDownloadCharge(CSongInfoBase* song, int format_id) {
  if (!song) return;
  auto* charge = GetDataAs<IChargeData>(names::kModCharge);
  if (!charge) return;
  charge->ReportCharge("download", "", song->GetRid(), ChargeKbpsForFormat(format_id), "audio");
}

std::string FormatFileSize(std::uint32_t bytes) {
  constexpr std::uint32_t kMiB = 1048576;
  const double mebibytes = bytes / static_cast<double>(kMiB);
  // 512000 bytes give "500 KB" and 3145728 give "3.00 MB". The KB value is cut, not rounded, so
  // 1023 bytes show as "0 KB".
  std::string text = bytes < kMiB ? StringFormat("%d KB", static_cast<int>(bytes / 1024))
                                  : StringFormat("%.2f MB", mebibytes);
  // 52428800 bytes first give "50.00 MB", eight characters, and are written again as "50.0 MB".
  // The KB texts reach at most "1023 KB", seven characters, so they are never rewritten.
  if (text.size() > 7) text = StringFormat("%.1f MB", mebibytes);
  return text;
}

SongClassification ClassifySongs(const std::vector<CSongInfoBase*>& songs,
                                 const std::vector<int>& levels) {
  SongClassification result;
  IDownloadData* download = host::Download();
  if (!download) {
    JxLib::DiagnosticAssert("download", "ClassifySongs");
    return result;
  }
  for (size_t i = 0; i < songs.size(); ++i) {
    CSongInfoBase* song = songs[i];
    // A single level applies to each song; otherwise the levels are matched by index. With three
    // songs and two levels the third song is asserted and skipped, and an empty list skips them
    // all.
    const size_t level_index = levels.size() == 1 ? 0 : i;
    if (!song || level_index >= levels.size()) {
      JxLib::DiagnosticAssert(song ? "levels" : "song", "ClassifySongs");
      continue;
    }
    const int level = levels[level_index];
    CSongInfoBase* task = nullptr;
    // Tested before the queue, so a song that is already downloaded does not restart a task.
    if (download->IsSongDownloaded(song, level, task)) continue;
    int row = -1;
    if (download->IsSongQueued(song, level, row)) {
      download->StartTasks({row}, names::kListDownloading);
      continue;
    }
    result.to_download.push_back(song);
    // Positions keep the gaps of the songs left out: if the second of three is downloaded, the
    // result holds 1 and 3.
    result.positions.push_back(static_cast<int>(i) + 1);
    result.levels.push_back(level);
  }
  return result;
}

std::string BuildUserQuery(bool with_nickname) {
  const std::string device = QueryValue(DeviceId());
  JxUserInfo user;
  auto* users = GetDataAs<IUserData>(names::kModUser);
  // Without a logged-in user the page still gets the device id, so the query is never empty.
  if (!users || !users->GetCurrentUser(user)) return "devid=" + device;
  std::string query = "uid=" + QueryValue(std::to_string(user.uid)) +
                      "&name=" + QueryValue(user.name) +
                      "&pwd=" + QueryValue(user.session_token) +
                      "&sid=" + QueryValue(std::to_string(user.sid)) +
                      "&devid=" + device;
  if (with_nickname) query += "&nickname=" + QueryValue(user.nickname);
  return query;
}

std::string JoinRids(const std::vector<CSongInfoBase*>& songs) {
  std::string text = "RID:";
  bool first = true;
  for (CSongInfoBase* song : songs) {
    // Nulls are skipped and the flag, not the index, places the comma, so a null in front leaves
    // no stray one. No songs at all give "RID:".
    if (!song) continue;
    if (!first) text += ",";
    text += song->GetRid();
    first = false;
  }
  return text;
}

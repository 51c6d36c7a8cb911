/*
 * Wraps the system's folder and file pickers and turns their results into paths the dialogs can
 * use. ChooseSaveFolder adds the cache folder rule on top of BrowseForSaveFolder; both return ""
 * when there is nothing to use, so callers need just one test.
 */
#include "dialogs/FolderChoice.h"

#include "channel/HostAccess.h"
#include "common/ModuleNames.h"
#include "jxlib/Path.h"
#include "jxlib/StringUtil.h"
#include "os/OsServices.h"
#include "os/Window.h"
#include "ui/JxMessageBox.h"

namespace {

constexpr const char* kMusicFileFilter =
    "所有音频文件 |*.AC3;*.APE;*.CDA;*.FLAC;*.M4A;*.MP1;*.MP2;*.MP3;*.OGG;*.RMP;*.TTA;*.WAV;*.WMA|"
    "AC3 音频文件(*.ac3)|*.AC3|APE 无损音频文件(*.ape)|*.APE|CDA 数字音轨文件(*.cda)|*.CDA|"
    "FLAC 无损音频文件(*.flac)|*.FLAC|MP4 音频文件(*.m4a)|*.M4A|"
    "MP3 音频文件(*.mp1;*.mp2;*.mp3)|*.mp1;*.mp2;*.mp3|OGG 音频文件(*.ogg)|*.OGG|"
    "TTA 音频文件(*.tta)|*.TTA|WAV 音频文件(*.wav)|*.WAV|WMA 音频文件(*.wma)|*.WMA||"
    "所有文件 (*.*)|*.*||";

constexpr const char* kSaveFolderTitle = "选择歌曲存放文件夹";
constexpr const char* kCacheFolderText =
    "下载歌曲保存目录不能是资源缓存目录及子目录，换个目录试试。";

}  // namespace

std::string BrowseForSaveFolder(HWND owner, const std::string& title) {
  os::FolderPickResult pick = os::Backend().BrowseForFolder(owner, title);
  // Tested before the empty path, so that cancelling brings up no error message.
  if (pick.cancelled) return "";
  if (pick.path.empty()) {
    MessageBoxA(owner, "没有选中一个本地目录, 请重新选择", names::kMessageBoxTitle, MB_OK);
    return "";
  }
  return Dir::ConfirmDirectory(pick.path);
}

std::string ChooseSaveFolder(HWND owner) {
  const std::string folder = BrowseForSaveFolder(owner, kSaveFolderTitle);
  if (folder.empty()) return "";
  const std::string cache =
      Str2Lower(host::ConfigString(names::kSectionSetting, names::kKeyTempPath, ""));
  // Both sides are lowered so that letter case cannot hide a match. With no cache folder
  // configured there is nothing to compare, and the check is skipped.
  if (!cache.empty() && ContainsText(Str2Lower(folder), cache)) {
    CJxMessageBox(300, 149).ShowMessageBox(owner, kCacheFolderText, names::kMessageBoxTitle,
                                           kJxBoxOk);
    return "";
  }
  return folder;
}

std::vector<std::string> SelectMusicFiles(const std::string& start_folder) {
  return os::Backend().PickFiles(GetActiveWindow(), start_folder, kMusicFileFilter);
}

std::string ShortenPathForDisplay(const std::string& path) {
  // Counted in characters, so that a folder name in Chinese is never cut
  // inside a character.
  if (Utf8Length(path) < 4) return path;
  std::string trimmed = path;
  // Without this a path ending in a separator would have no last name to show.
  if (trimmed.back() == '\\' || trimmed.back() == '/') trimmed.pop_back();
  const char separator = Dir::SeparatorOf(path);
  // "/home/me/Old" keeps its first three characters and its last name, giving "/ho.../Old". The
  // separator is the one the path itself uses.
  return trimmed.substr(0, Utf8PrefixBytes(trimmed, 3)) + "..." + separator +
         Dir::GetShortFileName(trimmed);
}

// The real local music module ("modlocalmusicdata") under the download
// channel in the test host: scans of generated music files on the scanner's
// thread, roots that go away, recognition from file names, and a restart on
// the same data folder. The UI loop is pumped until the module is idle.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "AudioFiles.h"
#include "IChannel.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "datadef/SongListBase.h"
#include "jxlib/StringUtil.h"
#include "library/LibrarySongs.h"
#include "library/LocalMusicModule.h"
#include "library/TagWriter.h"
#include "ui/List.h"

namespace {

namespace fs = std::filesystem;
using modules::LocalMusicModule;
using modules::TrackState;

// GBK bytes of "东风破", "周杰伦" and "叶惠美".
constexpr char kGbkTitle[] = "\xB6\xAB\xB7\xE7\xC6\xC6";
constexpr char kGbkArtist[] = "\xD6\xDC\xBD\xDC\xC2\xD7";
constexpr char kGbkAlbum[] = "\xD2\xB6\xBB\xDD\xC3\xC0";
// GBK bytes of the names "老歌", "东风破.mp3" and "周杰伦 - 晴天.mp3", as an
// archive made on a Chinese Windows unpacks them.
constexpr char kGbkFolder[] = "\xC0\xCF\xB8\xE8";
// A hex escape runs on over every hex digit that follows. The dot ends the last one here; a name
// going on with a digit or a letter from a to f would need a split literal.
constexpr char kGbkFile[] = "\xB6\xAB\xB7\xE7\xC6\xC6.mp3";
constexpr char kGbkArtistTitleFile[] = "\xD6\xDC\xBD\xDC\xC2\xD7 - \xC7\xE7\xCC\xEC.mp3";

// Runs the module against real files under the host's temporary folder. `module` is declared last
// and so destroyed first, while the host's loop it was given still exists. Tests write files, call
// `Start`, then alternate `Scan` or recognition with checks on the song records, the folder groups
// and the visible table.
class LocalLibraryEndToEnd : public testing::Test {
 protected:
  LocalLibraryEndToEnd() : music(host.temp_dir() + "music"), data(host.temp_dir() + "data") {
    fs::create_directories(music);
  }

  // The pages go first because they use the module, then the registry entry, which was given a
  // plain pointer. The module itself is freed afterwards with the members.
  ~LocalLibraryEndToEnd() override {
    host.UnloadChannel();
    host.data().Unregister("modlocalmusicdata");
  }

  // The module on the data folder, loaded, with the channel's pages on it.
  LocalMusicModule& Start() {
    // The music folder is the only root, and the library file lives in the data folder. The module
    // must be registered and loaded before the channel is activated, since the pages take their
    // songs from it.
    module = std::make_unique<LocalMusicModule>(
        LocalMusicModule::Options{data.string(), {music.string()}}, host.loop());
    host.data().Register("modlocalmusicdata", module.get());
    EXPECT_TRUE(PumpUntil(host.loop(), [this] { return module->loaded(); }));
    host.LoadChannel()->Activate();
    return *module;
  }

  // The old module is destroyed before `Start` builds the next; otherwise two would have the same
  // data folder open at once. Song and group pointers taken before this call are invalid after it.
  void Restart() {
    host.UnloadChannel();
    module.reset();
    Start();
  }

  // Runs a scan of `type` to its end.
  void Scan(int type) {
    // The scan type is passed through the configuration, so it has to be set before `StartScan`.
    // The tests use 1 for the first scan and 3 for later ones.
    host.config().SetConfigInt("localmusiclib", "scantype", type);
    module->StartScan();
    // Waiting for idle works only because the module has left that state when `StartScan` returns.
    // A failed ASSERT ends this helper, not the test that called it.
    ASSERT_TRUE(PumpUntil(host.loop(), [this] { return module->GetWorkState() == kLocalIdle; }));
  }

  void WaitIdle() {
    ASSERT_TRUE(PumpUntil(host.loop(), [this] { return module->GetWorkState() == kLocalIdle; }));
  }

  // The extension decides which kind of file is generated. An empty title leaves the file without
  // a tag, and the artist and album are then ignored.
  void WriteSong(const fs::path& path, const std::string& title, const std::string& artist,
                 const std::string& album) {
    fs::create_directories(path.parent_path());
    if (path.extension() == ".flac") {
      AudioFiles::WriteFlac(path.string());
    } else {
      AudioFiles::WriteMp3(path.string());
    }
    if (title.empty()) return;
    ASSERT_TRUE(modules::TagWriter::Write(path.string(), title, artist, album));
  }

  // Compares the path byte for byte, so a GBK name must be given in its own bytes. The song
  // belongs to the module; null means that no entry has this path.
  CSongInfoBase* SongAt(const fs::path& path) {
    for (const auto& entry : module->songs().entries()) {
      if (entry->song->GetLocalRes()->GetPath() == path.string()) return entry->song.get();
    }
    return nullptr;
  }

  // The song must be in the library, as the entry found is used without a check.
  TrackState StateOf(const fs::path& path) {
    return module->songs().FindBySong(SongAt(path))->state;
  }

  // The folder group of the song at `path`.
  CSongListBase* GroupOf(const fs::path& path) {
    CSongListBase* root = nullptr;
    module->GetRootList(root);
    for (CSongListBase* group : root->GetChildrenVector()) {
      // Group paths end in a slash and `parent_path` gives none, so one is added:
      // `music/a/one.mp3` belongs to the group `music/a/`.
      if (group->GetFolderPath() == path.parent_path().string() + "/") return group;
    }
    return nullptr;
  }

  // Each group becomes "name:count" in the order shown, so a single comparison checks names, sizes
  // and sorting.
  std::vector<std::string> GroupNames() {
    CSongListBase* root = nullptr;
    module->GetRootList(root);
    std::vector<std::string> names;
    for (CSongListBase* group : root->GetChildrenVector()) {
      names.push_back(group->GetShowName() + ":" +
                      std::to_string(group->GetSongInfoVector().size()));
    }
    return names;
  }

  int TableRows() { return host.Find<CListUI>("localmusicList")->GetCount(); }

  // With this flag set, a scan that adds songs does not open the tip dialog, and the test needs no
  // handler for it.
  void SkipAddedTip() { host.config().SetConfigBool("localmusiclib", "istiprecotip", true); }

  TestHost host;
  fs::path music;
  fs::path data;
  std::unique_ptr<LocalMusicModule> module;
};

TEST_F(LocalLibraryEndToEnd, EndToEndScanFillsTheLibraryAndCountsWhatItSkipped) {
  WriteSong(music / "周杰伦" / "叶惠美" / "晴天.mp3", "晴天", "周杰伦", "叶惠美");
  WriteSong(music / "周杰伦" / "稻香.flac", "稻香", "周杰伦", "魔杰座");
  // Written untagged so that the ID3v1 block appended next is its only tag, and the texts can come
  // from nowhere else.
  WriteSong(music / "legacy" / "old.mp3", "", "", "");
  AudioFiles::AppendId3v1((music / "legacy" / "old.mp3").string(), kGbkTitle, kGbkArtist,
                          kGbkAlbum);
  AudioFiles::WriteBroken((music / "legacy" / "broken.mp3").string());
  AudioFiles::WriteBroken((music / "legacy" / "notes.txt").string());
  // Following this link would lead back to the root and find the same songs again under
  // `legacy/loop`, without end.
  fs::create_directory_symlink(music, music / "legacy" / "loop");
  Start();
  MessageProbe& observer = host.Probe("modlocalmusicobserver");
  std::string tip_text;
  // The dialog opens while `Scan` pumps the loop, so the handler is set beforehand. It copies the
  // text out for the check after the scan and closes the dialog with its cancel button.
  host.OnModal("RecoTipDialog", [&](CWindowWnd& window) {
    auto& tip = static_cast<CJxBaseDialog&>(window);
    tip_text = tip.FindControl("label_text1")->GetText();
    EXPECT_TRUE(TestHost::ClickIn(tip, "button_cancel"));
  });

  Scan(1);

  EXPECT_EQ(tip_text, "您共有3首歌曲添加成功");
  EXPECT_EQ(module->GetSongCount(), 3);
  EXPECT_EQ(TableRows(), 3);
  EXPECT_EQ(host.RightPage(), "localmusicpanel");
  const modules::ScanSummary& scan = module->last_scan();
  EXPECT_EQ(scan.added, 3);
  EXPECT_EQ(scan.skipped_files, 1) << "the broken MP3; the text file is no music";
  EXPECT_EQ(scan.links_ignored, 1) << "the link back to the root is not followed";
  std::vector<int> ids;
  for (const ProbedMessage& message : observer.messages()) ids.push_back(message.id);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), local_music_events::ScanStart.id);
  EXPECT_EQ(ids.back(), local_music_events::ScanFinish.id);
  EXPECT_FALSE(observer.WithId(local_music_events::ScanPath.id).empty());
  // The last of these messages carries the final total.
  EXPECT_EQ(observer.WithId(local_music_events::ScanAdded.id).back().Text(0), "3");

  CSongInfoBase* sunny = SongAt(music / "周杰伦" / "叶惠美" / "晴天.mp3");
  ASSERT_NE(sunny, nullptr);
  EXPECT_EQ(sunny->GetSongName(), "晴天");
  EXPECT_EQ(sunny->GetAlbum(), "叶惠美");
  EXPECT_EQ(sunny->GetLocalRes()->GetFormat(), kFormatMp3);
  EXPECT_EQ(sunny->GetLocalRes()->GetSampleRate(), "44.1kHz");
  EXPECT_EQ(sunny->GetLocalRes()->GetBps(), "128kbps");
  // An MP3 frame at 44.1 kHz lasts 1152 / 44100 seconds, about 26 ms, so a tolerance of 30 allows
  // for a difference of one frame.
  EXPECT_NEAR(sunny->GetLocalRes()->GetLength(), 1045, 30);
  EXPECT_EQ(sunny->GetLocalRes()->GetFileSize(),
            static_cast<std::int64_t>(fs::file_size(music / "周杰伦" / "叶惠美" / "晴天.mp3")));
  CSongInfoBase* rice = SongAt(music / "周杰伦" / "稻香.flac");
  ASSERT_NE(rice, nullptr);
  EXPECT_EQ(rice->GetAlbum(), "魔杰座");
  EXPECT_EQ(rice->GetLocalRes()->GetFormat(), kFormatFlac);
  EXPECT_NEAR(rice->GetLocalRes()->GetLength(), 928, 2);
  CSongInfoBase* legacy = SongAt(music / "legacy" / "old.mp3");
  ASSERT_NE(legacy, nullptr);
  EXPECT_EQ(legacy->GetSongName(), "东风破") << "an ID3v1 tag in GBK";
  EXPECT_EQ(legacy->GetArtist(), "周杰伦");
  EXPECT_EQ(legacy->GetAlbum(), "叶惠美");

  // Each folder that holds songs directly is a group of its own. "晴天" therefore counts for "叶惠美"
  // and not for the folder above it, and the root, which holds no song itself, has no group.
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"legacy:1", "周杰伦:1", "叶惠美:1"}));
  // Arranged by artist, the three songs fall into one group, which also requires that the GBK
  // artist decodes to the same text as the other two.
  module->SetArrangeType(1, 0);
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"周杰伦:3"}));

  SkipAddedTip();
  Scan(3);
  EXPECT_EQ(module->last_scan().unchanged, 3) << "unchanged files are not read again";
  EXPECT_EQ(module->last_scan().added + module->last_scan().updated, 0);
  // Changing the tag changes the file at a known path, so the next scan has to count it as updated
  // and not as added.
  ASSERT_TRUE(modules::TagWriter::Write((music / "周杰伦" / "稻香.flac").string(), "稻香", "周杰伦",
                              "稻香 (单曲)"));
  Scan(3);
  EXPECT_EQ(module->last_scan().updated, 1);
  // `rice` was looked up before the rescans. The scan updates the record in place, so the pointer
  // still serves.
  EXPECT_EQ(rice->GetAlbum(), "稻香 (单曲)") << "the song record follows the file";
  EXPECT_EQ(module->GetSongCount(), 3);
}

TEST_F(LocalLibraryEndToEnd, EndToEndGbkNamesAreShownDecodedAndFilesKeepTheirBytes) {
  // On this platform a path keeps narrow strings as plain bytes, so the GBK name reaches the file
  // system unconverted.
  const fs::path folder = music / kGbkFolder;
  const fs::path file = folder / kGbkFile;
  WriteSong(file, "", "", "");
  WriteSong(folder / kGbkArtistTitleFile, "", "", "");
  SkipAddedTip();
  Start();
  MessageProbe& observer = host.Probe("modlocalmusicobserver");

  Scan(1);

  ASSERT_EQ(module->GetSongCount(), 2);
  CSongInfoBase* song = SongAt(file);
  ASSERT_NE(song, nullptr) << "the song's path holds the file's own bytes";
  EXPECT_EQ(song->GetSongName(), "东风破") << "an untagged file shows its name decoded";
  CSongListBase* group = GroupOf(file);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetShowName(), "老歌");
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"老歌:2"}));
  bool scan_path_shown = false;
  for (const ProbedMessage& message : observer.WithId(local_music_events::ScanPath.id)) {
    EXPECT_TRUE(IsUtf8(message.Text(0))) << message.Text(0);
    // The expected text is the decoded name. No folder with that name exists on disk, so only the
    // display conversion can produce it.
    scan_path_shown = scan_path_shown || message.Text(0) == (music / "老歌").string();
  }
  EXPECT_TRUE(scan_path_shown) << "the folder being scanned is shown decoded";
  module->SetArrangeType(1, 0);
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"未知歌手:2"}));
  // `GroupOf` matches folder paths, so the folder arrangement has to be back before it is used
  // again.
  module->SetArrangeType(0, 0);

  // Playing and copying take the song records, opening and deleting the
  // paths: all of them reach the file by its bytes.
  module->SetCurList(GroupOf(file));
  // Fetches the group anew at each call, because recognition can change the rows. A song that is
  // not in the group gives the row count, one past the last row.
  auto row_of = [&](CSongInfoBase* wanted) {
    const std::vector<CSongInfoBase*>& rows = GroupOf(file)->GetSongInfoVector();
    return static_cast<int>(std::find(rows.begin(), rows.end(), wanted) - rows.begin());
  };
  const int row = row_of(song);
  std::vector<CSongInfoBase*> taken;
  ASSERT_TRUE(module->GetSongsByRows({row}, taken));
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_TRUE(fs::exists(taken[0]->GetLocalRes()->GetPath()));
  module->OpenSongFolder(row);
  module->OpenFolder(GroupOf(file)->GetFolderPath());
  // One entry comes from the song's row and one from the group's path; both must name the folder
  // in its original bytes.
  EXPECT_EQ(host.os().opened_folders(),
            (std::vector<std::string>{folder.string() + "/", folder.string() + "/"}));

  module->RecognizeList(GroupOf(file));
  WaitIdle();
  CSongInfoBase* named = SongAt(folder / kGbkArtistTitleFile);
  EXPECT_EQ(named->GetArtist(), "周杰伦") << "recognised from the decoded file name";
  EXPECT_EQ(named->GetSongName(), "晴天");

  // Rows count within the current list, so the group is fetched and set again after recognition,
  // before a row is used to delete a file.
  module->SetCurList(GroupOf(file));
  module->DeleteSongFiles({row_of(song)});
  EXPECT_FALSE(fs::exists(file)) << "the file itself is deleted";
  EXPECT_TRUE(fs::exists(folder / kGbkArtistTitleFile));
  EXPECT_EQ(module->GetSongCount(), 1);

  Restart();
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"老歌:1"})) << "from the store, decoded";
  EXPECT_EQ(SongAt(folder / kGbkArtistTitleFile)->GetSongName(), "晴天");
}

TEST_F(LocalLibraryEndToEnd, EndToEndUnreachableRootKeepsItsSongsOffline) {
  // Each case makes the root unreachable in its own way and then undoes exactly that, so the next
  // one starts with every song present again.
  struct Case {
    const char* what;
    std::function<void()> take_away;
    std::function<void()> bring_back;
  };
  // Lies beside the music folder in the same temporary folder, so that moving it there is a plain
  // rename.
  const fs::path aside = host.temp_dir() + "aside";
  const Case cases[] = {
      {"unplugged: the root is gone",
       [&] { fs::rename(music, aside); },
       [&] { fs::rename(aside, music); }},
      {"unmounted: the mount point is an empty folder",
       [&] {
         fs::rename(music, aside);
         fs::create_directory(music);
       },
       [&] {
         fs::remove(music);
         fs::rename(aside, music);
       }},
      {"another device at the same path",
       [&] {
         // The files stay where they are and only the recorded device number changes. If the store
         // holds 42, it becomes 43 while the folder is still on 42, so the root counts as another
         // device until the number is lowered again.
         sqlite3* db = nullptr;
         sqlite3_open((data / "library.db").c_str(), &db);
         sqlite3_exec(db, "UPDATE roots SET device = device + 1", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       [&] {
         sqlite3* db = nullptr;
         sqlite3_open((data / "library.db").c_str(), &db);
         sqlite3_exec(db, "UPDATE roots SET device = device - 1", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  const fs::path song = music / "a" / "one.mp3";
  WriteSong(song, "One", "Band", "First");
  WriteSong(music / "two.mp3", "Two", "Band", "First");
  SkipAddedTip();
  Start();
  Scan(1);
  ASSERT_EQ(module->GetSongCount(), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.take_away();
    Scan(3);
    EXPECT_EQ(module->last_scan().offline_roots, 1);
    EXPECT_EQ(module->GetSongCount(), 2) << "no song leaves the library";
    // Offline is the state for songs whose root cannot be reached. It differs from missing, which
    // is checked below with the root in place.
    EXPECT_EQ(StateOf(song), TrackState::kOffline);
    EXPECT_FALSE(GroupOf(song)->HasContent()) << "its group offers only rescan and removal";
    EXPECT_EQ(TableRows(), 2);
    c.bring_back();
    Scan(3);
    EXPECT_EQ(module->last_scan().offline_roots, 0);
    EXPECT_EQ(StateOf(song), TrackState::kPresent);
    EXPECT_TRUE(GroupOf(song)->HasContent());
  }

  // Here the root is reachable and only one file is gone, so the scan can tell that the file was
  // deleted.
  fs::remove(song);
  Scan(3);
  EXPECT_EQ(module->GetSongCount(), 2) << "a deleted file leaves its song, marked missing";
  EXPECT_EQ(StateOf(song), TrackState::kMissing);
  Restart();
  EXPECT_EQ(StateOf(song), TrackState::kMissing) << "states are stored";
  EXPECT_FALSE(GroupOf(song)->HasContent());
}

TEST_F(LocalLibraryEndToEnd, EndToEndRecognitionRenamesFromFileNames) {
  // The four files cover the cases: two untagged names with a separator, one untagged name
  // without, and one name with a separator whose tag is already complete.
  WriteSong(music / "王菲 - 红豆.mp3", "", "", "");
  WriteSong(music / "陈奕迅 - 十年.flac", "", "", "");
  WriteSong(music / "无名.mp3", "", "", "");
  WriteSong(music / "孙燕姿 - 遇见.mp3", "遇见", "孙燕姿", "The Moment");
  SkipAddedTip();
  Start();
  Scan(1);
  CSongInfoBase* red = SongAt(music / "王菲 - 红豆.mp3");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->GetSongName(), "王菲 - 红豆") << "no tag: the file name";
  MessageProbe& observer = host.Probe("modlocalmusicobserver");

  CSongListBase* root = nullptr;
  module->GetRootList(root);
  module->RecognizeList(root);
  // The state changes within the call, before the loop is pumped; `WaitIdle` depends on that.
  EXPECT_EQ(module->GetWorkState(), kLocalRecognizing);
  WaitIdle();

  // `red` is the pointer taken before recognition, so the existing record was changed and not
  // replaced.
  EXPECT_EQ(red->GetSongName(), "红豆");
  EXPECT_EQ(red->GetArtist(), "王菲");
  EXPECT_EQ(SongAt(music / "陈奕迅 - 十年.flac")->GetArtist(), "陈奕迅");
  EXPECT_EQ(SongAt(music / "无名.mp3")->GetSongName(), "无名");
  EXPECT_EQ(observer.WithId(local_music_events::RecognizeStart.id).size(), 1u);
  const std::vector<ProbedMessage> finish = observer.WithId(local_music_events::RecognizeFinish.id);
  ASSERT_EQ(finish.size(), 1u);
  // The first text is "0" for a run that reached its end and "2" for one stopped by the daily
  // limit. The second is the number of songs recognised; the tagged song is not among them.
  EXPECT_EQ(finish[0].Text(0), "0");
  EXPECT_EQ(finish[0].Text(1), "2") << "two names had the form \"Artist - Title\"";
  module->SetArrangeType(1, 0);
  // "无名" has no separator in its name, so it gains no artist and stays under the unknown one.
  EXPECT_EQ(GroupNames(),
            (std::vector<std::string>{"孙燕姿:1", "未知歌手:1", "王菲:1", "陈奕迅:1"}));

  Restart();
  EXPECT_EQ(SongAt(music / "王菲 - 红豆.mp3")->GetSongName(), "红豆") << "stored";
}

TEST_F(LocalLibraryEndToEnd, EndToEndRecognitionStopsAtTheDailyLimit) {
  WriteSong(music / "王菲 - 红豆.mp3", "", "", "");
  WriteSong(music / "陈奕迅 - 十年.mp3", "", "", "");
  SkipAddedTip();
  // The clock is fixed so that the current day matches the one stored below. A count stored for
  // another day would not apply to this run.
  host.SetWallSeconds(1700000000);  // 2023-11-14 in UTC, the tests' time zone
  Start();
  Scan(1);
  module->store().SetMeta("recognize_day", "20231114");
  // One recognition is left: 2999 + 1 = 3000. Both file names have the right form, so the second
  // is held back by the limit alone.
  module->store().SetMeta("recognize_count", "2999");
  MessageProbe& observer = host.Probe("modlocalmusicobserver");

  module->RecognizeSongs({0, 1});
  WaitIdle();

  const std::vector<ProbedMessage> finish = observer.WithId(local_music_events::RecognizeFinish.id);
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0].Text(0), "2") << "the limit of 3000 a day";
  EXPECT_EQ(finish[0].Text(1), "1");
}

TEST_F(LocalLibraryEndToEnd, EndToEndRestartKeepsTheLibrary) {
  WriteSong(music / "周杰伦" / "晴天.mp3", "晴天", "周杰伦", "叶惠美");
  WriteSong(music / "王菲" / "红豆.flac", "红豆", "王菲", "唱游");
  SkipAddedTip();
  Start();
  Scan(1);
  CSongListBase* root = nullptr;
  module->GetRootList(root);
  // The second group is the "王菲" folder, so removing its row 0 takes "红豆" out and leaves "晴天".
  module->SetCurList(root->GetChildrenVector()[1]);
  module->RemoveSongs({0});
  ASSERT_EQ(module->GetSongCount(), 1);
  CSongInfoBase* sunny = SongAt(music / "周杰伦" / "晴天.mp3");
  // Setting the artist changes only the record in memory; `SaveSongInfo` is what puts it in the
  // store for the restart.
  sunny->SetArtist("Jay Chou");
  module->SaveSongInfo(sunny);
  // Placed before the restart, because the loaded message is sent while `Start` is still pumping.
  MessageProbe& observer = host.Probe("modlocalmusicobserver");

  Restart();

  EXPECT_EQ(module->GetSongCount(), 1) << "the removed song stays removed";
  EXPECT_EQ(SongAt(music / "周杰伦" / "晴天.mp3")->GetArtist(), "Jay Chou");
  // A scan would have counted the remaining file as added or unchanged, so a sum of 0 shows that
  // none ran.
  EXPECT_EQ(module->last_scan().added + module->last_scan().unchanged, 0) << "no scan at start";
  EXPECT_EQ(observer.WithId(local_music_events::LocalMusicLoaded.id).size(), 1u)
      << "the library is announced as ready";
  EXPECT_EQ(TableRows(), 1);
  // The group takes its name from the folder, so it does not follow the artist changed to "Jay
  // Chou".
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"周杰伦:1"}));
}

}  // namespace

// The local music module's operations on a real library in the test host,
// without the channel: work control and its messages, single files, edits,
// removals and what it does with wrong arguments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "library/LibrarySongs.h"
#include "library/LocalMusicModule.h"
#include "library/TagReader.h"
#include "library/TagWriter.h"

namespace {

namespace fs = std::filesystem;
using modules::LocalMusicModule;

// Runs the local music module against real audio files in a temporary folder and judges it by its
// state, by the messages a probe records and by what is left on disk. The fixture loads an empty
// library first, then each test writes files, starts work and pumps the host's loop until the
// module is idle again. Files have to be written before the scan that should find them, and the
// probe is cleared wherever a test counts only later messages. Two tests close the module and make
// it again on the same data folder to see what was kept.
struct FileSeen {
  std::int64_t size = 0;
  modules::TrackState state = modules::TrackState::kPresent;
};

// Members are destroyed in reverse order, so the module goes before the host whose loop it was
// given. The probe is made in a member initializer, hence before the constructor body makes the
// module.
class LocalMusicModuleTest : public testing::Test {
 protected:
  LocalMusicModuleTest() : music(host.temp_dir() + "music") {
    fs::create_directories(music);
    // The data folder lies beside the music folder, not in it, so the library's own files are
    // never among those scanned.
    module = std::make_unique<LocalMusicModule>(
        LocalMusicModule::Options{host.temp_dir() + "data", {music.string()}}, host.loop());
    EXPECT_TRUE(PumpUntil(host.loop(), [this] { return module->loaded(); }));
    host.config().SetConfigInt("localmusiclib", "scantype", 1);
    // Messages sent while loading are dropped here, so that Ids().front() is the first message the
    // test itself caused.
    observer.Clear();
  }

  // Relies on the work calls changing the state before they return; otherwise this would see the
  // old idle state and end at once. A failed ASSERT leaves only this helper, and the test goes on
  // after it.
  void WaitIdle() {
    ASSERT_TRUE(PumpUntil(host.loop(), [this] { return module->GetWorkState() == kLocalIdle; }));
  }

  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const ProbedMessage& message : observer.messages()) ids.push_back(message.id);
    return ids;
  }

  // Puts a hundred songs in a folder by integer division: song 250 becomes f2/s250.mp3, and 2000
  // songs fill f0 to f19.
  void WriteSongs(int count) {
    for (int i = 0; i < count; ++i) {
      const fs::path folder = music / ("f" + std::to_string(i / 100));
      fs::create_directories(folder);
      AudioFiles::WriteMp3((folder / ("s" + std::to_string(i) + ".mp3")).string(), 2);
    }
  }

  // The list carried as first argument of the newest message. Null stands for no message, no
  // arguments or an argument of another type, so a comparison with a real list then fails instead
  // of crashing.
  CSongListBase* LastList() const {
    if (observer.messages().empty() || observer.messages().back().args.empty()) return nullptr;
    CSongListBase* const* list = observer.messages().back().args[0].As<CSongListBase*>();
    return list ? *list : nullptr;
  }

  TestHost host;
  fs::path music;
  std::unique_ptr<LocalMusicModule> module;
  MessageProbe& observer = host.Probe("modlocalmusicobserver");
};

TEST_F(LocalMusicModuleTest, PausedScanHoldsItsProgressUntilResumed) {
  WriteSongs(2000);
  module->StartScan();
  // The loop has not run since StartScan, so the pause comes before any progress could be
  // delivered.
  module->PauseScan();
  EXPECT_EQ(module->GetWorkState(), kLocalScanPaused);
  // Delivers whatever is already posted; a progress message that slipped past the pause would be
  // counted on the next line.
  host.RunUntilIdle();
  const size_t while_paused = observer.WithId(local_music_events::ScanAdded.id).size();
  module->ResumeScan();
  WaitIdle();

  EXPECT_EQ(while_paused, 0u) << "nothing added is told while paused";
  std::vector<int> ids = Ids();
  // Guards the begin() + 2 range and back() below, which need a list that is long enough.
  ASSERT_GE(ids.size(), 4u);
  EXPECT_EQ((std::vector<int>(ids.begin(), ids.begin() + 2)), (std::vector<int>{10, 11}));
  EXPECT_EQ(ids.back(), local_music_events::ScanFinish.id);
  EXPECT_NE(std::find(ids.begin(), ids.end(), 12), ids.end());
  int last_added = 0;
  for (const ProbedMessage& added : observer.WithId(local_music_events::ScanAdded.id)) {
    // Each message carries a running total, not the size of its batch. Equal totals may follow
    // each other, a smaller one may not.
    EXPECT_GE(std::stoi(added.Text(0)), last_added) << "counts only grow";
    last_added = std::stoi(added.Text(0));
  }
  EXPECT_EQ(observer.WithId(local_music_events::ScanFinish.id).back().Text(0), "2000");
  EXPECT_EQ(module->GetSongCount(), 2000);
}

// A stop keeps what was found so far: the first scan may end with any count below 2000, and the
// second has to bring it to exactly 2000, with no song entered twice.
TEST_F(LocalMusicModuleTest, StoppedScanEndsAndTheNextOneFindsTheRest) {
  WriteSongs(2000);
  module->StartScan();
  module->StopScan();
  WaitIdle();
  EXPECT_TRUE(module->last_scan().stopped);
  EXPECT_LT(module->GetSongCount(), 2000);
  // A stopped scan also announces its finish, and does so once.
  EXPECT_EQ(observer.WithId(local_music_events::ScanFinish.id).size(), 1u);

  module->StartScan();
  WaitIdle();
  EXPECT_EQ(module->GetSongCount(), 2000);
  EXPECT_FALSE(module->last_scan().stopped);
}

TEST_F(LocalMusicModuleTest, AddedFilesAreScannedAndWhatIsNoMusicIsCounted) {
  const std::string song = (music / "one.flac").string();
  AudioFiles::WriteFlac(song);
  std::ofstream((music / "notes.txt").string()) << "text";
  // Of the three paths only the FLAC file is music. The text file and the path that was never
  // created make up the two skipped files.
  module->AddFiles({song, (music / "notes.txt").string(), (music / "gone.mp3").string()});
  EXPECT_EQ(module->GetWorkState(), kLocalScanning);
  WaitIdle();

  EXPECT_EQ(module->GetSongCount(), 1);
  EXPECT_EQ(module->last_scan().skipped_files, 2);
  EXPECT_EQ(Ids().front(), 10);
  // The finish message tells the songs added, so it says 1 and not 3.
  EXPECT_EQ(observer.WithId(local_music_events::ScanFinish.id).back().Text(0), "1");
}

TEST_F(LocalMusicModuleTest, EditsGoIntoTheTagsAndDeletionsOffTheDisk) {
  AudioFiles::WriteMp3((music / "a.mp3").string());
  AudioFiles::WriteMp3((music / "b.mp3").string());
  module->StartScan();
  WaitIdle();
  CSongInfoBase* first = module->GetSongByRow(0);
  ASSERT_NE(first, nullptr);
  first->SetSongName("晴天");
  first->SetArtist("周杰伦");
  module->SaveSongInfo(first);

  modules::TrackRecord track;
  track.path = first->GetLocalRes()->GetPath();
  // Reads the file itself with a fresh record, so an edit that reached only the library would fail
  // here.
  ASSERT_TRUE(modules::TagReader::Read(track));
  EXPECT_EQ(track.title, "晴天");
  EXPECT_EQ(track.artist, "周杰伦");
  module->StartScan();
  WaitIdle();
  // Both files count as unchanged although saving rewrote a.mp3, so the module has to remember the
  // file as it stands after its own write.
  EXPECT_EQ(module->last_scan().unchanged, 2) << "a file we wrote is not read again";

  module->SearchSongs("晴天");
  CSongListBase* current = nullptr;
  module->GetCurList(current);
  ASSERT_EQ(current->GetSongInfoVector().size(), 1u) << "the edit is searchable";
  // The search left a list of one row. The arrangement is set again so that row 1 means b.mp3 in
  // the deletion below.
  module->SetArrangeType(0, 0);
  module->DeleteSongFiles({1});
  EXPECT_FALSE(fs::exists(music / "b.mp3"));
  EXPECT_TRUE(fs::exists(music / "a.mp3"));
  EXPECT_EQ(module->GetSongCount(), 1);
  EXPECT_EQ(Ids().back(), 6) << "the views drop the removed rows";
}

TEST_F(LocalMusicModuleTest, FilesThatVanishOrChangeAfterTheScanAreHandledWhereTheyAreUsed) {
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) AudioFiles::WriteMp3((music / name).string());
  module->StartScan();
  WaitIdle();
  ASSERT_EQ(module->GetSongCount(), 3);
  // Songs are looked up by file name, so the test does not depend on the order of the rows.
  std::map<std::string, CSongInfoBase*> songs;
  for (int row = 0; row < 3; ++row) {
    CSongInfoBase* song = module->GetSongByRow(row);
    songs[fs::path(song->GetLocalRes()->GetPath()).filename().string()] = song;
  }
  fs::remove(music / "a.mp3");
  AudioFiles::WriteBroken((music / "b.mp3").string());
  // Measured after the file was replaced and before the edit is saved, so an equal size later
  // shows that no tags were written into it.
  const auto broken_size = fs::file_size(music / "b.mp3");

  for (const char* name : {"a.mp3", "b.mp3"}) {
    songs[name]->SetSongName(std::string("新") + name);
    module->SaveSongInfo(songs[name]);
  }
  EXPECT_FALSE(fs::exists(music / "a.mp3")) << "an edit makes no file";
  EXPECT_EQ(module->GetSongCount(), 3) << "the library keeps the edits";
  // Two of the three files are gone or broken, so whichever order the rows have, at least one of
  // these two calls meets such a file.
  module->PlaySongs(1, {});
  module->OpenSongFolder(0);

  EXPECT_EQ(fs::file_size(music / "b.mp3"), broken_size) << "a file changed since the scan keeps its bytes";
  module->StartScan();
  WaitIdle();
  // Only the broken b.mp3 is counted as skipped; the vanished a.mp3 is not.
  EXPECT_EQ(module->last_scan().skipped_files, 1) << "and the next scan reads it again";
  // Row numbers still cover all three songs, since the scan kept the row of the vanished file.
  module->DeleteSongFiles({0, 1, 2});
  EXPECT_FALSE(fs::exists(music / "c.mp3"));
  EXPECT_EQ(module->GetSongCount(), 0) << "the vanished file's row goes too";
}

TEST_F(LocalMusicModuleTest, GroupsAreRenamedAndRemovedAsAWhole) {
  fs::create_directories(music / "live");
  AudioFiles::WriteMp3((music / "live" / "a.mp3").string());
  AudioFiles::WriteMp3((music / "live" / "b.mp3").string());
  AudioFiles::WriteMp3((music / "c.mp3").string());
  module->StartScan();
  WaitIdle();
  module->SetArrangeType(1, 0);
  CSongListBase* root = nullptr;
  module->GetRootList(root);
  // The files were written without an artist, so all three songs fall into one group.
  ASSERT_EQ(root->GetChildrenVector().size(), 1u);
  EXPECT_EQ(root->GetListKind(), kListKindArtist);

  module->RenameGroup(root->GetChildrenVector()[0], "Band");
  ASSERT_EQ(root->GetChildrenVector().size(), 1u);
  EXPECT_EQ(root->GetChildrenVector()[0]->GetShowName(), "Band");
  // Row 2 is the last of the three songs, so the new name went beyond the first one.
  EXPECT_EQ(module->GetSongByRow(2)->GetArtist(), "Band") << "the artist of every song";

  module->SetArrangeType(0, 0);
  // The root list is the same object after the new arrangement, but its children are others, so
  // the group has to be fetched again.
  CSongListBase* live = root->GetChildrenVector()[1];
  ASSERT_EQ(live->GetShowName(), "live");
  // With false the files stay on disk. The two songs of the folder leave the library and c.mp3
  // remains.
  module->RemoveGroup(live, false);
  EXPECT_EQ(module->GetSongCount(), 1);
  EXPECT_TRUE(fs::exists(music / "live" / "a.mp3")) << "removed from the list only";
  EXPECT_EQ(observer.WithId(local_music_events::LocalListRemoved.id).size(), 1u);

  // The old module is closed first: assigning the new one directly would build it while the old
  // one still had the same data folder open.
  module.reset();
  module = std::make_unique<LocalMusicModule>(
      LocalMusicModule::Options{host.temp_dir() + "data", {music.string()}}, host.loop());
  ASSERT_TRUE(PumpUntil(host.loop(), [this] { return module->loaded(); }));
  // No scan has run since the restart, so both the removal and the new artist come from the stored
  // library.
  ASSERT_EQ(module->GetSongCount(), 1);
  EXPECT_EQ(module->GetSongByRow(0)->GetArtist(), "Band");
}

TEST_F(LocalMusicModuleTest, SortingTheListByTheSameKeyAgainReversesIt) {
  // Size order and title order differ on purpose: by frames it is b, c, a, by title it is a, c, b.
  // A sort by the wrong key therefore shows.
  const struct {
    const char* file;
    int frames;
    const char* title;
  } files[] = {{"a.mp3", 30, "Alpha"}, {"b.mp3", 10, "Gamma"}, {"c.mp3", 20, "Beta"}};
  for (const auto& f : files) {
    const std::string path = (music / f.file).string();
    AudioFiles::WriteMp3(path, f.frames);
    ASSERT_TRUE(modules::TagWriter::Write(path, f.title, "", ""));
  }
  module->StartScan();
  WaitIdle();
  CSongListBase* all = nullptr;
  module->GetCurList(all);
  using Titles = std::vector<std::string>;
  // Key 100 sorts by file size, key 0 by title. A repeated key flips the direction, and a changed
  // key starts ascending again: the last step returns to 100 and gets Gamma, Beta, Alpha, whatever
  // direction 100 had before.
  const struct {
    int key;
    Titles expected;
  } steps[] = {
      {100, {"Gamma", "Beta", "Alpha"}}, {100, {"Alpha", "Beta", "Gamma"}},
      {100, {"Gamma", "Beta", "Alpha"}}, {0, {"Alpha", "Beta", "Gamma"}},
      {0, {"Gamma", "Beta", "Alpha"}},   {100, {"Gamma", "Beta", "Alpha"}},
  };
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++step));
    observer.Clear();
    module->SortCurList(s.key);
    Titles titles;
    for (CSongInfoBase* song : all->GetSongInfoVector()) titles.push_back(song->GetSongName());
    EXPECT_EQ(titles, s.expected);
    EXPECT_EQ(LastList(), all) << "the table is told to show the list again";
  }

  // All three titles contain an "a", so the result has enough rows for their order to mean
  // something.
  module->SearchSongs("a");
  CSongListBase* found = nullptr;
  module->GetCurList(found);
  ASSERT_NE(found, all);
  ASSERT_GE(found->GetSongInfoVector().size(), 2u);
  // The full list was last sorted by 100 too. Were the direction kept for the module and not for
  // the list, this call would reverse the order.
  module->SortCurList(100);
  const std::vector<CSongInfoBase*>& rows = found->GetSongInfoVector();
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](CSongInfoBase* a, CSongInfoBase* b) {
    return a->GetLocalRes()->GetFileSize() < b->GetLocalRes()->GetFileSize();
  })) << "the first sort of another list is ascending";
}

// A start of the library with the check of its roots asked for, as jxhost
// asks for it; returns when the check has ended.
void StartCheckingRoots(TestHost& host, std::unique_ptr<LocalMusicModule>& module,
                        const std::string& data, const fs::path& music) {
  // Closes the old module before another one opens the same data folder.
  module.reset();
  module = std::make_unique<LocalMusicModule>(LocalMusicModule::Options{data, {music.string()}},
                                              host.loop());
  // Asked for before the library has loaded, so the request has to wait for the load or run along
  // with it.
  module->CheckRootsInBackground();
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return module->loaded(); }));
  EXPECT_EQ(module->GetWorkState(), kLocalIdle) << "the check leaves the scan buttons as they are";
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return !module->checking_roots(); }));
}

TEST_F(LocalMusicModuleTest, StartsLookAtTheRootsWithoutAClick) {
  const std::string data = host.temp_dir() + "data";
  for (const char* name : {"a.mp3", "b.mp3"}) AudioFiles::WriteMp3((music / name).string(), 10);
  observer.Clear();
  StartCheckingRoots(host, module, data, music);
  EXPECT_EQ(module->GetSongCount(), 2) << "an empty library gets what the roots hold";
  const std::vector<int> first = Ids();
  EXPECT_EQ(std::count(first.begin(), first.end(), local_music_events::LocalListReload.id), 1)
      << "the views refill once the check ends";
  for (int loud : {local_music_events::ScanStart.id, local_music_events::ScanFinish.id,
                   local_music_events::ShowLocalList.id}) {
    EXPECT_EQ(std::count(first.begin(), first.end(), loud), 0)
        << "no scan panel, no added-songs tip and no page brought to the front for a check "
           "nobody asked for";
  }

  // Between two runs: one file comes, one changes, one goes.
  AudioFiles::WriteMp3((music / "c.mp3").string(), 10);
  // Thirty frames in place of ten change the file's size, which is how the rows show below that it
  // was read again.
  AudioFiles::WriteMp3((music / "a.mp3").string(), 30);
  fs::remove(music / "b.mp3");
  observer.Clear();
  StartCheckingRoots(host, module, data, music);
  std::map<std::string, FileSeen> found;
  for (int row = 0; row < module->GetSongCount(); ++row) {
    CSongInfoBase* song = module->GetSongByRow(row);
    // The size comes from the song the views use, the state from the library's own record of it.
    found[fs::path(song->GetLocalRes()->GetPath()).filename().string()] = {
        song->GetLocalRes()->GetFileSize(), module->songs().FindBySong(song)->state};
  }
  ASSERT_EQ(found.size(), 3u) << "the new file joins; the gone one keeps its row";
  EXPECT_EQ(found["a.mp3"].size, static_cast<std::int64_t>(fs::file_size(music / "a.mp3")))
      << "the changed file is read again";
  EXPECT_EQ(found["b.mp3"].state, modules::TrackState::kMissing);
  EXPECT_EQ(found["c.mp3"].state, modules::TrackState::kPresent);
  EXPECT_EQ(module->last_scan().added, 0) << "the check is not a scan of the person's";
  const std::vector<int> second = Ids();
  EXPECT_EQ(std::count(second.begin(), second.end(), local_music_events::LocalListReload.id), 1)
      << "the views refill once the check ends";
  EXPECT_EQ(std::count(second.begin(), second.end(), local_music_events::ScanFinish.id), 0);

  module->StartScan();
  EXPECT_EQ(module->GetWorkState(), kLocalScanning) << "the scan buttons work as before";
  WaitIdle();
  // The check had already taken in c.mp3, so the scan that was asked for finds nothing to add.
  EXPECT_EQ(observer.WithId(local_music_events::ScanFinish.id).back().Text(0), "0");
}

TEST_F(LocalMusicModuleTest, UnreadableFoldersAreSkippedAndCounted) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  fs::create_directories(music / "locked");
  AudioFiles::WriteMp3((music / "locked" / "a.mp3").string());
  AudioFiles::WriteMp3((music / "b.mp3").string());
  fs::permissions(music / "locked", fs::perms::none);
  module->StartScan();
  WaitIdle();
  // Access is given back before the expectations, so the temporary folder can be removed even when
  // one of them fails.
  fs::permissions(music / "locked", fs::perms::owner_all);

  EXPECT_EQ(module->GetSongCount(), 1);
  // The locked folder counts once as a folder; the song in it is neither added nor counted.
  EXPECT_EQ(module->last_scan().skipped_folders, 1);
}

TEST_F(LocalMusicModuleTest, WrongArgumentsAreReportedAndChangeNothing) {
  CSongListBase foreign("elsewhere");
  CPlaySongInfo stranger;
  module->SetCurList(&foreign);
  module->SetCurList(nullptr);
  module->RemoveGroup(&foreign, true);
  module->RenameGroup(&foreign, "x");
  module->RecognizeList(nullptr);
  module->SaveSongInfo(&stranger);
  module->SetArrangeType(7, 0);
  host.config().SetConfigInt("localmusiclib", "scantype", 9);
  module->StartScan();

  // One report for each of the eight wrong calls, from the first SetCurList to StartScan, which
  // reads the scan type set just before it.
  EXPECT_EQ(host.diagnostics().size(), 8u);
  EXPECT_EQ(module->GetWorkState(), kLocalIdle);
  EXPECT_EQ(module->GetSongByRow(-1), nullptr);
  EXPECT_EQ(module->GetSongByRow(5), nullptr);
  EXPECT_TRUE(observer.messages().empty());
}


// The test host's scripted module must answer a current-list change with the
// same messages as the real one, or page tests would pass on a fake protocol.
TEST_F(LocalMusicModuleTest, TheScriptedModuleAnswersACurrentListChangeAlike) {
  // Both songs land in folder f0, the name the scripted group is given too.
  WriteSongs(2);
  module->StartScan();
  WaitIdle();
  CSongListBase* root = nullptr;
  ASSERT_TRUE(module->GetRootList(root));
  ASSERT_FALSE(root->GetChildrenVector().empty());
  CSongListBase* real_group = root->GetChildrenVector()[0];
  CSongListBase* scripted_group = host.local().AddGroup("f0");

  observer.Clear();
  module->SetCurList(real_group);
  host.RunUntilIdle();
  const std::vector<int> real_ids = Ids();
  // Without this, two modules that send nothing at all would pass as alike.
  ASSERT_FALSE(real_ids.empty());
  EXPECT_EQ(LastList(), real_group);

  observer.Clear();
  host.local().SetCurList(scripted_group);
  host.RunUntilIdle();
  // Numbers and order must agree; the list argument differs by nature, so it is compared with each
  // module's own group.
  EXPECT_EQ(Ids(), real_ids);
  EXPECT_EQ(LastList(), scripted_group);
}

}  // namespace

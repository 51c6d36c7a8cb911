// Damaged store files: the one rule by which the configuration, task and
// library stores move a damaged file and its journal aside, and a real
// library of 2,000 songs with one page overwritten, which comes back by the
// rows that still read and a scan of the roots.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "core/ConfigStore.h"
#include "download/TaskStore.h"
#include "library/LibraryStore.h"
#include "library/LocalMusicModule.h"

namespace {

namespace fs = std::filesystem;
using modules::LocalMusicModule;

// A missing file reads as "", so comparing with bytes that were written also proves the file
// exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Both texts must stand in the same line, so a report of the damage and a report of the move in
// two separate lines do not count.
bool Mentions(const std::vector<std::string>& lines, const std::string& first,
              const std::string& second) {
  for (const std::string& line : lines) {
    if (line.find(first) != std::string::npos && line.find(second) != std::string::npos) {
      return true;
    }
  }
  return false;
}

class DamagedStoreTest : public testing::Test {
 protected:
  TestHost host;
};

TEST_F(DamagedStoreTest, EveryStoreMovesADamagedFileAndItsJournalAsideByOneRule) {
  struct Case {
    const char* name;
    // Opens the store at the path and tells whether it then stores a value.
    std::function<bool(const std::string&)> open_and_write;
  };
  const Case cases[] = {
      {"config.db",
       [](const std::string& path) {
         CConfigStore store(path);
         store.SetConfigInt("Setting", "ShowDownType", 2);
         int number = 0;
         store.GetConfigInt("Setting", "ShowDownType", number, 0);
         // A store that fell back to memory would read the value back too, so in_memory() is asked
         // as well.
         return !store.in_memory() && number == 2;
       }},
      {"downloads.db",
       [](const std::string& path) {
         modules::TaskStore store(path);
         store.SetSetting("savepath", "/songs/");
         return !store.in_memory() && store.GetSetting("savepath") == "/songs/";
       }},
      {"library.db",
       [](const std::string& path) {
         modules::LibraryStore store(path);
         store.SetMeta("version", "1");
         return !store.in_memory() && store.GetMeta("version") == "1";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = host.temp_dir() + c.name;
    // The second round overwrites the database that the first left at the path. Its damaged file
    // has to become .corrupt-2, with .corrupt-1 already taken, and the differing texts show which
    // round a moved file came from.
    for (const std::string n : {"1", "2"}) {
      const std::string garbage = "no database but text " + n;
      WriteFile(path, garbage);
      WriteFile(path + "-wal", "a log " + n);
      WriteFile(path + "-shm", "an index " + n);
      // Drops the previous round's line, so that the count of one below is this round's alone.
      host.ClearRecords();

      EXPECT_TRUE(c.open_and_write(path));
      const std::string aside = path + ".corrupt-" + n;
      EXPECT_EQ(ReadFile(aside), garbage);
      EXPECT_EQ(ReadFile(aside + "-wal"), "a log " + n) << "moved with the file, not deleted";
      // The log's index, which SQLite remakes when it reads the moved copy.
      EXPECT_TRUE(fs::exists(aside + "-shm"));
      EXPECT_EQ(host.diagnostics().size(), 1u) << "one line tells it";
      EXPECT_TRUE(Mentions(host.diagnostics(), path + " is damaged", "moved to " + aside));
    }
  }
}

// The song rows of the middle leaf page of the tracks table, read from the
// file itself, so that the damage falls on songs whatever the folder's name.
struct Page {
  std::int64_t offset = 0;
  int size = 0;
};

// dbstat lists a page per row and numbers pages from 1, so page 5 of a file with 4096-byte pages
// starts at 4 * 4096 = 16384. On an SQLite built without dbstat the statement stays null, no row
// is read and the result is an empty Page, which the caller tells by its size of 0.
Page MiddleTrackPage(sqlite3* db) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT pageno, pgsize FROM dbstat WHERE name = 'tracks' AND "
                     "pagetype = 'leaf' ORDER BY pageno",
                     -1, &select, nullptr);
  std::vector<Page> pages;
  while (sqlite3_step(select) == SQLITE_ROW) {
    const int size = sqlite3_column_int(select, 1);
    pages.push_back({(sqlite3_column_int64(select, 0) - 1) * size, size});
  }
  sqlite3_finalize(select);
  return pages.empty() ? Page{} : pages[pages.size() / 2];
}

TEST_F(DamagedStoreTest, ALibraryWithAnOverwrittenPageIsReportedReadBackAndRescanned) {
  const fs::path music = host.temp_dir() + "music";
  const std::string data = host.temp_dir() + "data";
  const std::string path = data + "/library.db";
  for (int i = 0; i < 2000; ++i) {
    const fs::path folder = music / ("f" + std::to_string(i / 100));
    fs::create_directories(folder);
    AudioFiles::WriteMp3((folder / ("s" + std::to_string(i) + ".mp3")).string(), 2);
  }
  host.config().SetConfigInt("localmusiclib", "scantype", 1);
  auto idle = [this](LocalMusicModule& module) {
    return PumpUntil(host.loop(), [&module] {
      return module.loaded() && module.GetWorkState() == kLocalIdle;
    });
  };
  const std::string edited = "我亲手改的标题";
  std::int64_t edited_id = 0;
  sqlite3* other = nullptr;
  Page damaged;
  {
    // The block ends this module before the file is damaged, while other stays open. As the
    // module's connection is then not the last, closing it leaves the log in place.
    LocalMusicModule module(LocalMusicModule::Options{data, {music.string()}}, host.loop());
    ASSERT_TRUE(idle(module));
    module.StartScan();
    ASSERT_TRUE(idle(module));
    ASSERT_EQ(module.store().LoadTracks().size(), 2000u);

    // A second connection that ends without folding its log in leaves the
    // file with its -wal and -shm, as a killed host does.
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Empties the log into the main file, so that the page dbstat names really lies there with its
    // songs when the bytes are overwritten.
    sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    damaged = MiddleTrackPage(other);
    const modules::TrackRecord first = module.store().LoadTracks().front();
    edited_id = first.id;
    // Written after the checkpoint, so the edit goes into the log: reading it back needs the -wal
    // as well as the main file.
    ASSERT_TRUE(module.store().UpdateTags(first.id, edited, first.artist, first.album));
  }
  sqlite3_close(other);
  ASSERT_TRUE(fs::exists(path + "-wal") && fs::exists(path + "-shm"));
  ASSERT_GT(damaged.size, 0) << "dbstat finds the tracks' pages";
  {
    // Opening for both reading and writing keeps the rest of the file; output alone would truncate
    // it.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(damaged.offset);
    // The bytes run 11, 48, 85 and so on, wrapping at 256. A b-tree page begins with 2, 5, 10 or
    // 13, so SQLite rejects this one by its first byte.
    for (int i = 0; i < damaged.size; ++i) file.put(static_cast<char>((i * 37 + 11) & 0xff));
  }
  host.ClearRecords();
  testing::internal::CaptureStderr();

  LocalMusicModule module(LocalMusicModule::Options{data, {music.string()}}, host.loop());
  ASSERT_TRUE(idle(module));
  const std::string told = testing::internal::GetCapturedStderr();

  const std::string aside = path + ".corrupt-1";
  EXPECT_TRUE(Mentions({told}, path + " is damaged", "moved to " + aside)) << told;
  EXPECT_TRUE(Mentions(host.diagnostics(), path + " is damaged", "moved to " + aside));
  EXPECT_TRUE(fs::exists(aside) && fs::exists(aside + "-wal") && fs::exists(aside + "-shm"));
  const std::vector<modules::TrackRecord> tracks = module.store().LoadTracks();
  // Nothing after the damage calls StartScan, so the module has to begin the scan itself for the
  // count to reach 2,000 again.
  EXPECT_EQ(tracks.size(), 2000u) << "the scan of the roots found the songs the page held";
  bool kept = false;
  // The title was set through the store, so a rescan of the songs is no source for it; the id
  // shows that the row itself was carried over.
  for (const modules::TrackRecord& track : tracks) kept |= track.id == edited_id && track.title == edited;
  EXPECT_TRUE(kept) << "the edited title still read, and is kept";
  EXPECT_EQ(module.store().Search("亲手改").size(), 1u) << "the search index is made again";
}

}  // namespace

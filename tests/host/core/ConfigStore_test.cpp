/*
 * Checks a SQLite-backed configuration store against real files: typed values, defaults, change
 * notices, and recovery when the database is damaged, read-only, cut short or its writer is
 * killed. The fixture gives each test its own folder and database path and gathers reported
 * diagnostics in a vector, so a test can assert both what was read and whether trouble was told.
 * Several tests let one store go out of scope, change the file behind its back, then open a second
 * store on the same path. Two free helpers use SQLite directly, one to plant damage and one to
 * read rows without going through the store.
 */
#include "core/ConfigStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "JxLib/Diagnostics.h"

namespace {

namespace fs = std::filesystem;

class ConfigStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("core-config-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a folder left by a run that ended before TearDown is
    // cleared first.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / "config.db").string();
    // The new handler captures this, so it must not stay installed after the fixture is gone; the
    // old one is kept for TearDown to put back.
    previous_ = JxLib::SetDiagnosticHandler(
        [this](const std::string& expression, const std::string& where) {
          diagnostics_.push_back(expression + " " + where);
        });
  }
  void TearDown() override {
    JxLib::SetDiagnosticHandler(previous_);
    fs::remove_all(folder_);
  }

  static void WriteFile(const std::string& path, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the content is in the file
    // before the caller opens a store on it. Any earlier content is replaced.
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  std::string Text(CConfigStore& store, const char* section, const char* key) {
    std::string text;
    // The marker default tells a missing key from one stored with empty text.
    store.GetConfigString(section, key, text, "<absent>");
    return text;
  }

  fs::path folder_;
  std::string path_;
  std::vector<std::string> diagnostics_;
  JxLib::DiagnosticHandler previous_;
};

TEST_F(ConfigStoreTest, EachTypeRoundTripsAndSurvivesAReopen) {
  // Backslashes, a quote followed by SQL, a line break and non-ASCII bytes come back unchanged
  // only if the value is handled as data and not as part of a statement.
  const std::string awkward = "D:\\Music\\'; DROP TABLE config; --\n下载";
  {
    CConfigStore store(path_);
    store.SetConfigString("Setting", "songpath", awkward, true);
    store.SetConfigInt("downloadsetting", "downsongtype", -3);
    store.SetConfigBool("Setting", "NoTipDownSongEver", false);
    store.SetConfigBool("App", "ShowDownNotice", true);
    // 2^40 is 1099511627776, far beyond a 32-bit int, so a narrowing anywhere on the way would
    // show.
    store.SetConfigLong("Setting", "TimingShutDownTime", std::int64_t{1} << 40);

    // A second connection sees each value as soon as the Set returned.
    CConfigStore other(path_);
    std::string text;
    other.GetConfigString("Setting", "songpath", text, "");
    EXPECT_EQ(text, awkward);
  }
  // Both earlier connections are closed by now, so what is read here comes from the file.
  CConfigStore store(path_);
  std::string text;
  int number = 0;
  bool flag = true;
  std::int64_t wide = 0;
  store.GetConfigString("Setting", "songpath", text, "");
  EXPECT_EQ(text, awkward);
  store.GetConfigInt("downloadsetting", "downsongtype", number, 1);
  EXPECT_EQ(number, -3);
  // The default is the opposite of the stored value, so a read that missed the key could not pass;
  // the same holds for the other flag below.
  store.GetConfigBool("Setting", "NoTipDownSongEver", flag, true);
  EXPECT_FALSE(flag);
  store.GetConfigBool("App", "ShowDownNotice", flag, false);
  EXPECT_TRUE(flag);
  store.QueryConfigLong("Setting", "TimingShutDownTime", wide);
  EXPECT_EQ(wide, std::int64_t{1} << 40);
  EXPECT_FALSE(store.in_memory());
  EXPECT_TRUE(diagnostics_.empty());
}

TEST_F(ConfigStoreTest, ReusedStatementsHoldNoLockBetweenCalls) {
  CConfigStore store(path_);
  CConfigStore other(path_);
  int number = 0;
  // Going round again runs the same calls after their first use. In round 2 the first store writes
  // 2, the other overwrites it with 20, then the key is erased and the other reads its default.
  for (int round = 1; round <= 3; ++round) {
    store.SetConfigInt("App", "count", round);
    store.GetConfigInt("App", "count", number, 0);
    EXPECT_EQ(number, round);
    // A read that left its statement stepped would keep the file locked.
    other.SetConfigInt("App", "count", round * 10);
    store.GetConfigInt("App", "count", number, 0);
    EXPECT_EQ(number, round * 10) << "round " << round;
    store.Erase("App", "count");
    // The default -1 is not among the values written (1 to 3 and 10 to 30), so it can only mean
    // that the erase was seen by the other connection.
    other.GetConfigInt("App", "count", number, -1);
    EXPECT_EQ(number, -1) << "round " << round;
  }
  EXPECT_TRUE(diagnostics_.empty());
}

TEST_F(ConfigStoreTest, AbsentKeysGiveDefaultsAndQueriesLeaveTheirOutput) {
  CConfigStore store(path_);
  // The starting values are neither empty nor zero, so a query that cleared its output on a
  // missing key would be caught.
  std::string text = "kept";
  int number = 9;
  std::int64_t wide = 11;
  bool flag = false;

  store.QueryConfigString("netsong", "htmlpath", text);
  store.QueryConfigInt("x", "y", number);
  store.QueryConfigLong("x", "y", wide);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(number, 9);
  EXPECT_EQ(wide, 11);

  store.GetConfigString("uilocalmusic", "activelayer", text, "LocalContent");
  store.GetConfigInt("App", "LocalRecoStartAlertCount", number, 5);
  store.GetConfigLong("Setting", "ShowDownType", number, 0);
  store.GetConfigBool("downloadsetting", "isdowncover", flag, true);
  EXPECT_EQ(text, "LocalContent");
  EXPECT_EQ(number, 0);
  EXPECT_TRUE(flag);
  // A missing key is an ordinary case and must not be reported.
  EXPECT_TRUE(diagnostics_.empty());
}

TEST_F(ConfigStoreTest, LongsInIntRangeReadBackFromEitherCall) {
  CConfigStore store(path_);
  store.SetConfigLong("Setting", "ShowDownType", 2);
  store.SetConfigLong("Setting", "TimingShutDownTime", 1766400000);
  // 5 * 2^33 is 42949672960, above the int limit of 2147483647, while 1766400000 still fits.
  store.SetConfigLong("Setting", "Far", std::int64_t{5} << 33);

  int number = 0;
  std::int64_t wide = 0;
  store.GetConfigLong("Setting", "ShowDownType", number, 0);
  store.QueryConfigLong("Setting", "ShowDownType", wide);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(wide, 2);
  store.GetConfigLong("Setting", "TimingShutDownTime", number, 0);
  EXPECT_EQ(number, 1766400000);

  // The low 32 bits of this value are all zero, so plain truncation would give 0; the default -1
  // shows that the value was refused, and the refusal is reported once.
  store.GetConfigLong("Setting", "Far", number, -1);
  EXPECT_EQ(number, -1) << "an int cannot hold it";
  EXPECT_EQ(diagnostics_.size(), 1u);
}

TEST_F(ConfigStoreTest, TextThatDoesNotParseGivesTheDefaultWithADiagnostic) {
  CConfigStore store(path_);
  // Write stores raw text, which lets the test plant values under these keys that the typed
  // getters cannot parse.
  store.Write("Setting", "ShowDownType", "two");
  store.Write("App", "ShowLocalNotice", "maybe");

  int number = 0;
  bool flag = false;
  std::int64_t wide = 4;
  store.GetConfigInt("Setting", "ShowDownType", number, 7);
  // A query has no default to give, so on unparsable text its output stays at 4.
  store.QueryConfigLong("Setting", "ShowDownType", wide);
  store.GetConfigBool("App", "ShowLocalNotice", flag, true);

  EXPECT_EQ(number, 7);
  EXPECT_EQ(wide, 4);
  EXPECT_TRUE(flag);
  // One diagnostic for each of the three failed reads.
  EXPECT_EQ(diagnostics_.size(), 3u);
}

TEST_F(ConfigStoreTest, CorruptFilesAreMovedAsideAndAFreshStoreWorks) {
  const std::string garbage = "this is no database, just text that someone left here";
  WriteFile(path_, garbage);
  {
    CConfigStore store(path_);
    store.SetConfigInt("Setting", "ShowDownType", 1);
  }
  // The unreadable file is kept byte for byte under a numbered name, so nothing the user had is
  // destroyed by the recovery.
  EXPECT_EQ(ReadFile(path_ + ".corrupt-1"), garbage);
  ASSERT_FALSE(diagnostics_.empty());
  // rfind with position 0 matches only at the start, so this asks for a prefix.
  EXPECT_EQ(diagnostics_[0].rfind("config ", 0), 0u) << diagnostics_[0];

  {
    CConfigStore store(path_);
    int number = 0;
    store.GetConfigInt("Setting", "ShowDownType", number, 0);
    EXPECT_EQ(number, 1) << "the fresh store persists";
    EXPECT_FALSE(store.in_memory());
  }

  // A database whose header survived but whose pages did not.
  std::string damaged = ReadFile(path_);
  ASSERT_GT(damaged.size(), 200u);
  // The first 100 bytes are SQLite's file header. Leaving them alone makes the file still look
  // like a database, so the damage has to be found in its pages.
  for (size_t i = 100; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5);
  WriteFile(path_, damaged);
  CConfigStore store(path_);
  // The copy from the first recovery still holds .corrupt-1, so this one must go beside it and not
  // over it.
  EXPECT_TRUE(fs::exists(path_ + ".corrupt-2"));
  store.SetConfigBool("App", "ShowDownNotice", false);
  bool flag = true;
  store.GetConfigBool("App", "ShowDownNotice", flag, true);
  EXPECT_FALSE(flag);
}

TEST_F(ConfigStoreTest, UnwritablePathFallsBackToMemory) {
  // A plain file in the place of a folder stops the open even for a superuser, whom permission
  // bits would not stop.
  WriteFile((folder_ / "file").string(), "a file, not a folder");
  CConfigStore store((folder_ / "file" / "config.db").string());

  EXPECT_TRUE(store.in_memory());
  EXPECT_FALSE(diagnostics_.empty());
  store.SetConfigString("netsong", "htmlpath", "/pages", true);
  std::string text;
  store.QueryConfigString("netsong", "htmlpath", text);
  EXPECT_EQ(text, "/pages");
}

TEST_F(ConfigStoreTest, ListenerHearsEachSetAfterTheValueIsStored) {
  CConfigStore store(path_);
  std::vector<std::string> heard;
  // The listener reads the key back from inside the call, so an entry shows the new value only if
  // it was stored before the notice went out.
  store.SetChangeListener([&](const std::string& section, const std::string& key) {
    heard.push_back(section + "/" + key + "=" + store.Read(section, key).value_or("?"));
  });

  store.SetConfigInt("downloadsetting", "downsongtype", 3);
  store.SetConfigBool("Lyric", "SaveCover", true);
  store.SetConfigString("Setting", "songpath", "/music", true);
  store.SetConfigString("Setting", "temppath", "/tmp", false);

  // temppath is not in the list because its last argument was false. The int and bool setters
  // notify without being asked, and true is stored as the text 1.
  EXPECT_EQ(heard, (std::vector<std::string>{"downloadsetting/downsongtype=3",
                                             "Lyric/SaveCover=1", "Setting/songpath=/music"}));
}

TEST_F(ConfigStoreTest, DefaultPathFollowsXdgDataHome) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string saved_value = saved ? saved : "";
  setenv("XDG_DATA_HOME", folder_.c_str(), 1);

  const std::string path = CConfigStore::DefaultPath();

  // The environment is put back before the checks. A variable that was unset is unset again, since
  // that is not the same as being empty.
  if (saved) {
    setenv("XDG_DATA_HOME", saved_value.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(path, (folder_ / "uidownload" / "config.db").string());
  // Asking for the path also creates its folder.
  EXPECT_TRUE(fs::is_directory(folder_ / "uidownload"));
}

// Swaps the table's storage with a twin whose rows are the same keys in
// the other order, so that the key index points every key at another key's
// row: what the quick check does not see.
void MakeIndexDisagreeWithTable(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The store's rows went in as songpath, then temppath; here temppath is row 1 and songpath row
  // 2. After the swap, the index entry for songpath still says row 1 and lands on temppath.
  const char* twin =
      "CREATE TABLE twin (section TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL);"
      "INSERT INTO twin VALUES ('Setting', 'temppath', '/cache'), ('Setting', 'songpath', '/songs')";
  ASSERT_EQ(sqlite3_exec(db, twin, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  auto root_page = [db](const char* table) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &select,
                       nullptr);
    sqlite3_bind_text(select, 1, table, -1, SQLITE_STATIC);
    // A name that is not in the schema gives page 0.
    const int page = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
    sqlite3_finalize(select);
    return std::to_string(page);
  };
  // Both page numbers are read before either is changed, as the first update overwrites config's
  // own.
  const std::string config_page = root_page("config");
  const std::string twin_page = root_page("twin");
  // SQLite refuses direct updates of its schema table unless writable_schema is on.
  const std::string swap = "PRAGMA writable_schema = ON;"
                           "UPDATE sqlite_schema SET rootpage = " + twin_page +
                           " WHERE name = 'config';"
                           "UPDATE sqlite_schema SET rootpage = " + config_page +
                           " WHERE name = 'twin';";
  EXPECT_EQ(sqlite3_exec(db, swap.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(ConfigStoreTest, IndexThatDisagreesWithItsTableIsFoundAtOpen) {
  {
    CConfigStore store(path_);
    // The order of these two calls matters: it must be the reverse of the order in which the
    // twin's rows are inserted.
    store.SetConfigString("Setting", "songpath", "/songs", false);
    store.SetConfigString("Setting", "temppath", "/cache", false);
  }
  MakeIndexDisagreeWithTable(path_);

  CConfigStore store(path_);
  EXPECT_TRUE(fs::exists(path_ + ".corrupt-1")) << "the damaged store is moved aside";
  ASSERT_FALSE(diagnostics_.empty());
  EXPECT_NE(diagnostics_.back().find("moved to"), std::string::npos) << diagnostics_.back();
  EXPECT_NE(diagnostics_.back().find("index"), std::string::npos) << "says what was found";
  // Looked up through the stale index, temppath would reach songpath's row and give /songs.
  EXPECT_EQ(Text(store, "Setting", "temppath"), "/cache") << "read back from the table, not the index";
  EXPECT_EQ(Text(store, "Setting", "songpath"), "/songs");
  EXPECT_FALSE(store.in_memory());
}

// A header that names a newer write format makes SQLite open the file
// read-only; the store goes on in memory with the file's values, and what is
// set is kept there.
TEST_F(ConfigStoreTest, ReadOnlyFormatGoesOnInMemoryWithItsValues) {
  {
    CConfigStore store(path_);
    store.SetConfigString("Setting", "songpath", "/songs", false);
  }
  std::string bytes = ReadFile(path_);
  ASSERT_GT(bytes.size(), 100u);
  // Offset 18 of the header is the write version, of which SQLite knows 1 and 2. The read version
  // next to it is untouched, so the values can still be loaded.
  bytes[18] = 3;
  WriteFile(path_, bytes);

  CConfigStore store(path_);
  EXPECT_TRUE(store.in_memory());
  EXPECT_FALSE(diagnostics_.empty());
  EXPECT_EQ(Text(store, "Setting", "songpath"), "/songs");
  store.SetConfigInt("Setting", "ShowDownType", 2);
  int number = 0;
  store.GetConfigInt("Setting", "ShowDownType", number, 0);
  EXPECT_EQ(number, 2) << "changes are kept in memory, as the report says";
  EXPECT_EQ(ReadFile(path_), bytes) << "the file is left as it was";
}

TEST_F(ConfigStoreTest, FileCutOrEmptiedWhileOpenGivesDiagnosticsAndIsMovedAsideLater) {
  // The first round cuts the file to half its size, the second to nothing.
  for (const bool emptied : {false, true}) {
    SCOPED_TRACE(emptied ? "emptied" : "cut");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    diagnostics_.clear();
    {
      CConfigStore store(path_);
      // 400 values of 64 characters are about 25 KB before keys and overhead, enough to fill many
      // pages, so cutting the file in half takes stored rows with it.
      for (int i = 0; i < 400; ++i)
        store.SetConfigString("bulk", ("key" + std::to_string(i)).c_str(), std::string(64, 'x'), false);
      const auto size = fs::file_size(path_);
      fs::resize_file(path_, emptied ? 0 : size / 2);
      // The results are ignored, since after the cut a key may or may not be readable; what counts
      // is that some access reports the loss.
      for (int i = 0; i < 400; i += 7) Text(store, "bulk", ("key" + std::to_string(i)).c_str());
      store.SetConfigInt("Setting", "ShowDownType", 2);
      int number = -1;
      store.GetConfigInt("Setting", "ShowDownType", number, 0);
      EXPECT_FALSE(diagnostics_.empty()) << "the loss is told";
    }
    // Cleared so that the check at the end sees only what reopening reports.
    diagnostics_.clear();
    CConfigStore store(path_);
    store.SetConfigInt("Setting", "ShowDownType", 1);
    int number = 0;
    store.GetConfigInt("Setting", "ShowDownType", number, 0);
    EXPECT_EQ(number, 1) << "the store works again after a restart";
    EXPECT_FALSE(store.in_memory());
    // SQLite takes a file of zero bytes for a new, empty database, so only the cut file has
    // something to move aside.
    if (!emptied) {
      EXPECT_TRUE(fs::exists(path_ + ".corrupt-1"));
      EXPECT_FALSE(diagnostics_.empty());
    }
  }
}

// In a child, since a superuser writes through permissions: the child gives
// the folder to an ordinary user and becomes that user.
TEST_F(ConfigStoreTest, FolderMadeReadOnlyWhileOpenGivesDiagnostics) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it does not run TearDown or go on with the remaining tests
  // in a second process.
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // The order is fixed: the folder is handed over while the process still may, and the group
    // changes before the user, because setuid gives up the right to do either.
    if (getuid() == 0 && (chown(folder_.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 ||
                          setuid(kNobody) != 0)) {
      _exit(3);
    }
    CConfigStore store(path_);
    store.SetConfigString("Setting", "songpath", "/songs", false);
    chmod(path_.c_str(), 0444);
    // Permissions are checked when a file is opened, so 0444 does not stop a descriptor that is
    // already open. The folder's mode stops new files beside the database, such as a rollback
    // journal.
    chmod(folder_.c_str(), 0555);
    // Only the failed write below may count as told, not anything reported earlier.
    diagnostics_.clear();
    store.SetConfigString("Setting", "songpath", "/elsewhere", false);
    const bool told = !diagnostics_.empty();
    const std::string kept = Text(store, "Setting", "songpath");
    // Without write permission on the folder an ordinary user could not remove its contents in
    // TearDown.
    chmod(folder_.c_str(), 0755);
    _exit(told && kept == "/songs" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Undoes the child's change of owner. For an ordinary user the call fails and changes nothing.
  chown(folder_.c_str(), 0, 0);
  // The exit status means something only if the child ended by itself, so this comes first.
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the failed write was not told or changed the value";
}

// Every key and value of a section, read in one pass.
std::map<std::string, std::string> Section(const std::string& path, const char* section) {
  std::map<std::string, std::string> values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM config WHERE section = ?1", -1, &select,
                       nullptr);
    sqlite3_bind_text(select, 1, section, -1, SQLITE_STATIC);
    while (sqlite3_step(select) == SQLITE_ROW) {
      // The column text is valid only until the next step, so it is copied into strings here.
      values[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] =
          reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    }
    sqlite3_finalize(select);
  }
  // Closed outside the if because SQLite usually hands out a handle even when the open fails. The
  // caller then gets an empty map.
  sqlite3_close(db);
  return values;
}

// A child writes keys in a loop and tells the parent after each Set has
// returned; the parent kills it at random moments. Every told key must be
// there afterwards and the store must open clean. A killed process leaves
// its writes in the page cache, so the store sits in memory-backed /dev/shm
// where there is one, which spares the test the disk's flushes.
TEST_F(ConfigStoreTest, EveryValueWhoseSetReturnedSurvivesSigkill) {
  if (fs::is_directory("/dev/shm")) {
    // The folder from SetUp is removed here because folder_ is about to name another one, and
    // TearDown removes only what folder_ names.
    fs::remove_all(folder_);
    folder_ = fs::path("/dev/shm") / ("core-config-kill-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / "config.db").string();
  }
  constexpr int kKills = 60;
  const unsigned seed = std::random_device{}();
  // Puts the seed into any failure message, so the same waits can be drawn again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int next_key = 0;
  int total_told = 0;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_ends[0]);
      CConfigStore store(path_);
      // The loop has no end of its own; the child stops by the kill or by a failed write to the
      // pipe.
      for (int key = next_key;; ++key) {
        const std::string name = "k" + std::to_string(key);
        store.SetConfigString("kill", name.c_str(), "v" + std::to_string(key), false);
        // An int is small enough for a pipe write to be atomic, so a kill cannot leave half a key
        // in the pipe.
        if (write(pipe_ends[1], &key, sizeof key) != sizeof key) _exit(2);
      }
    }
    // The parent must drop its own write end, or the draining loop after the kill would wait
    // forever instead of reaching the end of the pipe.
    close(pipe_ends[1]);
    const int wait_for = std::uniform_int_distribution<int>(0, 200)(random);
    // Starts at the last key of earlier rounds, so a round that tells nothing keeps the count.
    // With next_key 40 this is 39, and next_key stays 40.
    int last_told = next_key - 1;
    for (int told = 0; told < wait_for; ++told) {
      pollfd ready{pipe_ends[0], POLLIN, 0};
      // The ten-second limit turns a stuck child into a failure instead of a hang.
      ASSERT_EQ(poll(&ready, 1, 10000), 1) << "the child stopped writing";
      ASSERT_EQ(read(pipe_ends[0], &last_told, sizeof last_told),
                static_cast<ssize_t>(sizeof last_told));
    }
    // A moment inside the next write.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
    // Spins because a sleep may overshoot a delay of at most 3 milliseconds.
    while (std::chrono::steady_clock::now() < until) {
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that left through _exit is not signalled, so this shows that the kill is what ended
    // it.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
    // Keys told before the kill are still in the pipe.
    int key = 0;
    while (read(pipe_ends[0], &key, sizeof key) == static_cast<ssize_t>(sizeof key)) last_told = key;
    close(pipe_ends[0]);

    // The store opens the file first, as it would after a real crash, and only then are the rows
    // read over a separate connection.
    CConfigStore store(path_);
    ASSERT_FALSE(store.in_memory());
    ASSERT_FALSE(fs::exists(path_ + ".corrupt-1")) << "after kill " << kill_number;
    const std::map<std::string, std::string> kept = Section(path_, "kill");
    // Starts from key 0 and not from this round's first key, so damage to values from earlier
    // rounds is found too.
    for (int told = 0; told <= last_told; ++told) {
      const auto value = kept.find("k" + std::to_string(told));
      ASSERT_TRUE(value != kept.end() && value->second == "v" + std::to_string(told))
          << "key " << told << " lost after kill " << kill_number;
    }
    total_told = last_told + 1;
    // A key may have been stored but not told. If 57 was the last told, k58 may already exist; the
    // next child sets it again to the same v58.
    next_key = last_told + 1;
  }
  RecordProperty("values_kept", total_told);
  EXPECT_GT(total_told, kKills) << "the child wrote too little to show anything";
}

}  // namespace

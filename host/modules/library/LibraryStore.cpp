/*
 * Keeps the library in an SQLite database: tracks, music roots, a small key and value table, and a
 * full-text index over the tracks. The constructor opens the file, sets a damaged one aside and
 * starts afresh, or falls back to a database in memory. After that the loading, writing and
 * searching methods each take mutex_ for their whole run, so threads can share the one connection
 * and its three prepared statements. Changes to several rows go through InTransaction, which keeps
 * all of them or none. Triggers and WriteTracks together keep the index in step with the tracks
 * table.
 */
#include "library/LibraryStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "JxLib/Diagnostics.h"
#include "core/PrivateFiles.h"
#include "library/SqlStatement.h"

namespace modules {

namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 5000;

// Run in this order at every opening, so each statement must do no harm when repeated. The index
// holds no copy of the texts (content='tracks'), so removing a row from it means handing it the
// old values, as both triggers do. There is no insert trigger: WriteTracks has to index new rows
// itself.
constexpr const char* kSchema[] = {
    "PRAGMA journal_mode = WAL",
    "PRAGMA synchronous = NORMAL",
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS roots (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, "
    "device INTEGER NOT NULL, mount TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS tracks (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, "
    "root_id INTEGER NOT NULL DEFAULT 0, size INTEGER NOT NULL, mtime INTEGER NOT NULL, "
    "title TEXT NOT NULL, artist TEXT NOT NULL, album TEXT NOT NULL, name TEXT NOT NULL, "
    "format INTEGER NOT NULL, sample_rate INTEGER NOT NULL, bit_rate INTEGER NOT NULL, "
    "length_ms INTEGER NOT NULL, added INTEGER NOT NULL, state INTEGER NOT NULL)",
    "CREATE VIRTUAL TABLE IF NOT EXISTS tracks_fts USING fts5(name, artist, album, "
    "content='tracks', content_rowid='id', tokenize='trigram')",
    "CREATE TRIGGER IF NOT EXISTS tracks_ad AFTER DELETE ON tracks BEGIN "
    "INSERT INTO tracks_fts (tracks_fts, rowid, name, artist, album) "
    "VALUES ('delete', old.id, old.name, old.artist, old.album); END",
    "CREATE TRIGGER IF NOT EXISTS tracks_au AFTER UPDATE OF name, artist, album ON tracks BEGIN "
    "INSERT INTO tracks_fts (tracks_fts, rowid, name, artist, album) "
    "VALUES ('delete', old.id, old.name, old.artist, old.album); "
    "INSERT INTO tracks_fts (rowid, name, artist, album) "
    "VALUES (new.id, new.name, new.artist, new.album); END",
};

// `id` and `added` are left out of the update, so a track read again keeps its id and the time it
// was first added. RETURNING hands back those kept values, or the new ones for a new row.
constexpr char kUpsert[] =
    "INSERT INTO tracks (path, root_id, size, mtime, title, artist, album, name, format, "
    "sample_rate, bit_rate, length_ms, added, state) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14) "
    "ON CONFLICT (path) DO UPDATE SET root_id = excluded.root_id, size = excluded.size, "
    "mtime = excluded.mtime, title = excluded.title, artist = excluded.artist, "
    "album = excluded.album, name = excluded.name, format = excluded.format, "
    "sample_rate = excluded.sample_rate, bit_rate = excluded.bit_rate, "
    "length_ms = excluded.length_ms, state = excluded.state RETURNING id, added";

// New tracks enter the search index in one statement per batch, which costs
// a fraction of a trigger per row; edits and removals go through triggers.
constexpr char kLastId[] = "SELECT coalesce(max(id), 0) FROM tracks";
// ?1 is the highest id before the batch. SQLite gives a new row the highest id plus one, so with
// 40 as the highest, three new tracks get 41 to 43 and only they match; updated rows lie at or
// below 40.
constexpr char kIndexNew[] =
    "INSERT INTO tracks_fts (rowid, name, artist, album) "
    "SELECT id, name, artist, album FROM tracks WHERE id > ?1";

// ReadTrack reads these columns by position, 0 to 13, so a change in their order or number has to
// be made in both places.
constexpr char kColumns[] =
    "SELECT id, root_id, path, size, mtime, title, artist, album, format, sample_rate, "
    "bit_rate, length_ms, added, state FROM tracks";

TrackRecord ReadTrack(const SqlStatement& row) {
  TrackRecord track;
  track.id = row.Int(0);
  track.root_id = row.Int(1);
  track.path = row.Text(2);
  track.size = row.Int(3);
  track.mtime_ns = row.Int(4);
  track.title = row.Text(5);
  track.artist = row.Text(6);
  track.album = row.Text(7);
  track.format = static_cast<int>(row.Int(8));
  track.sample_rate_hz = static_cast<int>(row.Int(9));
  track.bit_rate_kbps = static_cast<int>(row.Int(10));
  track.length_ms = static_cast<int>(row.Int(11));
  track.added = row.Int(12);
  track.state = static_cast<TrackState>(row.Int(13));
  return track;
}

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT. Other failures, such as a locked file, do not count as damage, so
// the file is left where it is.
bool IsDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Counts UTF-8 characters: trigram matching needs three.
size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// Escapes the wildcards so that they match themselves: 5% becomes %5\%%. The query must name the
// backslash in its ESCAPE clause for this to work.
std::string LikePattern(const std::string& text) {
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// The text as one FTS5 phrase, so that none of it reads as query syntax.
std::string FtsPhrase(const std::string& text) {
  // Quotes inside the text are doubled, so a"b becomes "a""b".
  std::string phrase = "\"";
  for (char c : text) {
    if (c == '"') phrase += '"';
    phrase += c;
  }
  return phrase + "\"";
}

}  // namespace

LibraryStore::LibraryStore(const std::string& path) {
  if (!path.empty() && Open(path)) return;
  if (!path.empty()) {
    std::fprintf(stderr, "library: cannot open %s; the library is kept in memory\n",
                 path.c_str());
  }
  in_memory_ = true;
  // Open leaves db_ null when it fails, and closing a null connection does nothing.
  sqlite3_close(db_);
  db_ = nullptr;
  sqlite3_open(":memory:", &db_);
  PrepareSchema();
}

LibraryStore::~LibraryStore() {
  // The statements go first, because sqlite3_close refuses a connection that still has unfinalized
  // ones.
  ReleaseStatements();
  sqlite3_close(db_);
}

void LibraryStore::ReleaseStatements() {
  upsert_.reset();
  last_id_.reset();
  index_new_.reset();
}

// Tries twice at most: the second round runs only after a damaged file was moved aside, and then
// creates a new, empty library. Any other failure returns false at once, with db_ closed and null.
bool LibraryStore::Open(const std::string& path) {
  std::error_code error;
  fs::create_directories(fs::path(path).parent_path(), error);
  for (int attempt = 0; attempt < 2; ++attempt) {
    core::PrepareStoreFile(path);
    if (sqlite3_open(path.c_str(), &db_) == SQLITE_OK) {
      sqlite3_busy_timeout(db_, kBusyTimeoutMs);
      if (PrepareSchema()) return true;
    }
    // Read before the cleanup, since closing the connection takes its error code with it.
    // sqlite3_open can leave a connection behind even when it fails, so it is closed in either
    // case.
    const int rc = sqlite3_extended_errcode(db_);
    ReleaseStatements();
    sqlite3_close(db_);
    db_ = nullptr;
    if (attempt > 0 || !IsDamaged(rc)) return false;
    std::string aside;
    // Picks the first free number, so an earlier damaged copy is not overwritten: with .corrupt-1
    // there, this one becomes .corrupt-2.
    for (int n = 1; aside.empty() || fs::exists(aside, error); ++n) {
      aside = path + ".corrupt-" + std::to_string(n);
    }
    Report("damaged library moved aside to " + aside);
    std::fprintf(stderr, "library: %s is damaged; moved aside to %s\n", path.c_str(),
                 aside.c_str());
    fs::rename(path, aside, error);
    // The log and shared-memory files belong to the database just moved away and must not be
    // paired with the new one of the same name.
    for (const char* side : {"-wal", "-shm"}) fs::remove(path + side, error);
    if (error) return false;
  }
  return false;
}

bool LibraryStore::PrepareSchema() {
  for (const char* sql : kSchema) {
    if (!Exec(sql)) return false;
  }
  // Prepared only after the schema ran, since preparing a statement fails while its tables do not
  // exist.
  upsert_ = std::make_unique<SqlStatement>(db_, kUpsert);
  last_id_ = std::make_unique<SqlStatement>(db_, kLastId);
  index_new_ = std::make_unique<SqlStatement>(db_, kIndexNew);
  return upsert_->ok() && last_id_->ok() && index_new_->ok();
}

bool LibraryStore::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK && message) Report(message);
  // SQLite allocated the message, so it must be freed by SQLite too; a null message is fine here.
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

// IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and not
// halfway through the work. The caller must already hold mutex_, and `work` must not call a method
// that locks it again. When `work` returns false, its changes are rolled back.
bool LibraryStore::InTransaction(const std::function<bool()>& work) {
  if (!Exec("BEGIN IMMEDIATE")) return false;
  if (work()) return Exec("COMMIT");
  Exec("ROLLBACK");
  return false;
}

void LibraryStore::Report(const std::string& what) const {
  JxLib::DiagnosticAssert("library", "modules::LibraryStore: " + what);
}

std::vector<TrackRecord> LibraryStore::LoadTracks() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<TrackRecord> tracks;
  // Ordered by id, so songs come up in the same order at every start.
  SqlStatement query(db_, (std::string(kColumns) + " ORDER BY id").c_str());
  while (query.Step() == SQLITE_ROW) tracks.push_back(ReadTrack(query));
  return tracks;
}

// Maps each stored path to what is needed to tell whether its file changed, without loading the
// tags.
std::unordered_map<std::string, KnownFile> LibraryStore::KnownFiles() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::unordered_map<std::string, KnownFile> known;
  SqlStatement query(db_, "SELECT path, id, size, mtime, state FROM tracks");
  while (query.Step() == SQLITE_ROW) {
    known.emplace(query.Text(0), KnownFile{query.Int(1), query.Int(2), query.Int(3),
                                           static_cast<TrackState>(query.Int(4))});
  }
  return known;
}

// Writes the batch and fills in each track's id and added time. When this returns false the rows
// were rolled back, so ids already set in `tracks` must not be used.
bool LibraryStore::WriteTracks(std::vector<TrackRecord>& tracks) {
  std::lock_guard<std::mutex> lock(mutex_);
  return InTransaction([&] {
    if (last_id_->Reset().Step() != SQLITE_ROW) return false;
    const std::int64_t last_id = last_id_->Int(0);
    // A statement left on a row would hold its read snapshot past COMMIT.
    last_id_->Reset();
    for (TrackRecord& track : tracks) {
      SqlStatement& upsert = upsert_->Reset();
      upsert.Bind(1, track.path).Bind(2, track.root_id).Bind(3, track.size);
      upsert.Bind(4, track.mtime_ns).Bind(5, track.title).Bind(6, track.artist);
      upsert.Bind(7, track.album).Bind(8, ShownName(track));
      upsert.Bind(9, std::int64_t{track.format}).Bind(10, std::int64_t{track.sample_rate_hz});
      upsert.Bind(11, std::int64_t{track.bit_rate_kbps}).Bind(12, std::int64_t{track.length_ms});
      upsert.Bind(13, track.added).Bind(14, static_cast<std::int64_t>(track.state));
      if (upsert.Step() != SQLITE_ROW) {
        Report(std::string("cannot write ") + track.path + ": " + sqlite3_errmsg(db_));
        return false;
      }
      track.id = upsert.Int(0);
      track.added = upsert.Int(1);
      // The row from RETURNING is not the end of the statement; one more step finishes it.
      if (upsert.Step() != SQLITE_DONE) return false;
    }
    // Runs last, when the new rows are all in the table, and within the same transaction, so the
    // tracks and their index entries are kept or lost together.
    return index_new_->Reset().Bind(1, last_id).Run();
  });
}

bool LibraryStore::SetStates(const std::vector<std::int64_t>& ids, TrackState state) {
  std::lock_guard<std::mutex> lock(mutex_);
  return InTransaction([&] {
    // `state` is not an indexed column, so this does not fire the update trigger.
    SqlStatement update(db_, "UPDATE tracks SET state = ?1 WHERE id = ?2");
    for (std::int64_t id : ids) {
      if (!update.Reset().Bind(1, static_cast<std::int64_t>(state)).Bind(2, id).Run()) {
        return false;
      }
    }
    return true;
  });
}

// An empty title leaves the stored name as it is, so the track still has a name to show and to be
// found by. Setting name, artist and album fires the update trigger, which brings the index up to
// date.
bool LibraryStore::UpdateTags(std::int64_t id, const std::string& title,
                              const std::string& artist, const std::string& album) {
  std::lock_guard<std::mutex> lock(mutex_);
  SqlStatement update(db_,
                      "UPDATE tracks SET title = ?1, name = CASE WHEN ?1 = '' THEN name ELSE ?1 END, "
                      "artist = ?2, album = ?3 WHERE id = ?4");
  return update.Bind(1, title).Bind(2, artist).Bind(3, album).Bind(4, id).Run();
}

// Leaves tags and index alone. With the new size and time stored, KnownFiles reports the file as
// it now is on disk.
bool LibraryStore::UpdateFileFacts(std::int64_t id, std::int64_t size, std::int64_t mtime_ns) {
  std::lock_guard<std::mutex> lock(mutex_);
  SqlStatement update(db_, "UPDATE tracks SET size = ?1, mtime = ?2 WHERE id = ?3");
  return update.Bind(1, size).Bind(2, mtime_ns).Bind(3, id).Run();
}

bool LibraryStore::RemoveTracks(const std::vector<std::int64_t>& ids) {
  std::lock_guard<std::mutex> lock(mutex_);
  return InTransaction([&] {
    // The delete trigger takes each row out of the index, so nothing more is needed here.
    SqlStatement remove(db_, "DELETE FROM tracks WHERE id = ?1");
    for (std::int64_t id : ids) {
      if (!remove.Reset().Bind(1, id).Run()) return false;
    }
    return true;
  });
}

std::optional<RootRecord> LibraryStore::FindRoot(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  SqlStatement query(db_, "SELECT id, device, mount FROM roots WHERE path = ?1");
  query.Bind(1, path);
  if (query.Step() != SQLITE_ROW) return std::nullopt;
  return RootRecord{query.Int(0), path, query.Int(1), query.Text(2)};
}

std::int64_t LibraryStore::SaveRoot(const RootRecord& root) {
  std::lock_guard<std::mutex> lock(mutex_);
  SqlStatement upsert(db_,
                      "INSERT INTO roots (path, device, mount) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (path) DO UPDATE SET device = excluded.device, "
                      "mount = excluded.mount RETURNING id");
  upsert.Bind(1, root.path).Bind(2, root.device).Bind(3, root.mount);
  // SQLite numbers the roots from 1, so 0 can stand for a root that could not be saved.
  return upsert.Step() == SQLITE_ROW ? upsert.Int(0) : 0;
}

std::vector<std::int64_t> LibraryStore::Search(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::int64_t> ids;
  if (text.empty()) return ids;
  // The index is made of three-character pieces and cannot find anything shorter. "歌手" has six
  // bytes but two characters, so it takes the slower LIKE over the whole table.
  const bool short_text = CharacterCount(text) < 3;
  SqlStatement query(
      db_, short_text ? "SELECT id FROM tracks WHERE name LIKE ?1 ESCAPE '\\' OR artist LIKE ?1 "
                        "ESCAPE '\\' OR album LIKE ?1 ESCAPE '\\' ORDER BY id"
                      : "SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH ?1 ORDER BY rowid");
  query.Bind(1, short_text ? LikePattern(text) : FtsPhrase(text));
  while (query.Step() == SQLITE_ROW) ids.push_back(query.Int(0));
  return ids;
}

// A missing key and a stored empty value both come back as an empty string.
std::string LibraryStore::GetMeta(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  SqlStatement query(db_, "SELECT value FROM meta WHERE key = ?1");
  query.Bind(1, key);
  return query.Step() == SQLITE_ROW ? query.Text(0) : std::string();
}

void LibraryStore::SetMeta(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  SqlStatement upsert(db_,
                      "INSERT INTO meta (key, value) VALUES (?1, ?2) "
                      "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  upsert.Bind(1, key).Bind(2, value).Run();
}

}  // namespace modules

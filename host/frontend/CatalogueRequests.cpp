/*
 * Turns the catalogue page's JSON requests into download messages. OnRequest lets one request
 * through at a time and Handle picks the operation: songs are looked up by rid among the entries
 * given to SetCatalogue and rebuilt as temporary records, a list is sent as row numbers, and an
 * exit request is answered by way of a configuration value. Requests that cannot be carried out
 * are dropped, some with a line on stderr.
 */
#include "CatalogueRequests.h"

#include <cstdio>
#include <memory>

#include "IDownloadDataObserver.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "host/ConfigManager.h"
#include "host/DataManager.h"
#include "host/DownloadData.h"

namespace frontend {

namespace {

std::vector<std::string> RidsOf(const nlohmann::json& message) {
  std::vector<std::string> rids;
  auto it = message.find("rids");
  // A missing or non-array field gives an empty list, for which SendSongs sends nothing; ["a", 5,
  // "b"] gives "a" and "b".
  if (it == message.end() || !it->is_array()) return rids;
  for (const nlohmann::json& rid : *it) {
    if (rid.is_string()) rids.push_back(rid.get<std::string>());
  }
  return rids;
}

}  // namespace

CatalogueRequests::CatalogueRequests(ClientLink* link, std::function<void()> quit)
    : link_(link), quit_(std::move(quit)) {}

void CatalogueRequests::SetCatalogue(std::vector<CatalogueEntry> entries) {
  entries_ = std::move(entries);
  ResendAll();
}

void CatalogueRequests::ResendAll() {
  nlohmann::json songs = nlohmann::json::array();
  for (const CatalogueEntry& entry : entries_) {
    songs.push_back({{"rid", entry.rid}, {"name", entry.name}, {"artist", entry.artist},
                     {"album", entry.album}, {"mv", entry.has_mv}});
  }
  link_->SendToClient({{"t", "catalogue"}, {"songs", songs}});
}

void CatalogueRequests::OnRequest(const nlohmann::json& message) {
  // A send may run a modal dialog whose loop hears the tab again; the page
  // is blocked by it like the player's other pages.
  if (sending_) {
    std::fprintf(stderr, "jxhost: a catalogue request waits for the open dialog\n");
    return;
  }
  sending_ = true;
  Handle(message);
  sending_ = false;
}

void CatalogueRequests::Handle(const nlohmann::json& message) {
  auto op = message.find("op");
  const std::string kind = op != message.end() && op->is_string() ? op->get<std::string>() : "";
  if (kind == "song" || kind == "songs" || kind == "mv") {
    SendSongs(RidsOf(message), kind == "mv");
  } else if (kind == "list") {
    auto list = message.find("list");
    if (list != message.end() && list->is_string()) SendListSongs(list->get<std::string>());
  } else if (kind == "exit") {
    AskExit();
  } else {
    std::fprintf(stderr, "jxhost: unknown catalogue request '%s'\n", kind.c_str());
  }
}

// The pointer goes stale once SetCatalogue replaces the entries, so SendSongs uses it only before
// the send, which may run a nested loop. If a rid occurs twice, the first entry wins.
const CatalogueEntry* CatalogueRequests::Find(const std::string& rid) const {
  for (const CatalogueEntry& entry : entries_) {
    if (entry.rid == rid) return &entry;
  }
  return nullptr;
}

void CatalogueRequests::SendSongs(const std::vector<std::string>& rids, bool mv) {
  // Owns the records, while the song list below holds bare pointers to them; it must stay in scope
  // until the send has returned.
  std::vector<std::unique_ptr<CPlaySongInfo>> records;
  for (const std::string& rid : rids) {
    const CatalogueEntry* entry = Find(rid);
    // An unknown rid is skipped and the rest of the request still goes out.
    if (!entry) {
      std::fprintf(stderr, "jxhost: no catalogue song '%s'\n", rid.c_str());
      continue;
    }
    auto song = std::make_unique<CPlaySongInfo>();
    song->SetRid(entry->rid);
    song->SetSongName(entry->name);
    song->SetArtist(entry->artist);
    song->SetAlbum(entry->album);
    records.push_back(std::move(song));
  }
  if (records.empty()) return;
  IDownloadData::SongList songs;
  for (const auto& record : records) songs.push_back(record.get());
  // A request for one song reveals its task when it is already queued.
  const int reveal = 1;
  if (mv) {
    download_events::DownloadSongsEx(songs, reveal, std::string(), 1);
  } else {
    download_events::DownloadSongs(songs, reveal, std::string());
  }
}

void CatalogueRequests::SendListSongs(const std::string& list) {
  auto* download = GetDataAs<IDownloadData>("moddownload");
  CSongListBase* songs = nullptr;
  if (!download || !download->GetSongList(list, songs) || !songs) return;
  IDownloadData::Rows rows;
  // Asks for the whole list by row number: three songs give the rows 0, 1 and 2.
  for (size_t row = 0; row < songs->GetSongInfoVector().size(); ++row) {
    rows.push_back(static_cast<int>(row));
  }
  if (rows.empty()) return;
  download_events::DownloadListSongs(list, rows, false);
}

void CatalogueRequests::AskExit() {
  // A stale answer of an earlier query must not end the host.
  AfxGetConfigManager()->SetConfigBool("Setting", "IsExitWhenDowning", false);
  // The query returns nothing here; its answer is the value cleared above, read back as soon as
  // the call returns, so it has to be set before then.
  download_events::AppExitQuery();
  bool may_exit = false;
  AfxGetConfigManager()->GetConfigBool("Setting", "IsExitWhenDowning", may_exit, false);
  // The tab is told the result, a refusal too, before quit_ ends the loop.
  link_->SendToClient({{"t", "catalogueExit"}, {"exit", may_exit}});
  if (may_exit) quit_();
}

}  // namespace frontend

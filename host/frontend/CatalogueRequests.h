// The host's own catalogue page beside the main window: it lists the songs
// and MVs that the catalogue server offers and asks for downloads the way the
// player's other pages do, by download messages to "moddownloadobserver";
// its exit button asks the channel whether the host may exit while
// downloading. Runs on the UI loop (browser messages arrive as posted tasks);
// a request's song records live for the duration of its send, which may run
// a modal dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientLink.h"

namespace frontend {

struct CatalogueEntry {
  std::string rid;
  std::string name;
  std::string artist;
  std::string album;
  bool has_mv = false;
};

class CatalogueRequests {
 public:
  // `quit` ends the host when the channel lets it exit.
  CatalogueRequests(ClientLink* link, std::function<void()> quit);
  CatalogueRequests(const CatalogueRequests&) = delete;
  CatalogueRequests& operator=(const CatalogueRequests&) = delete;

  void SetCatalogue(std::vector<CatalogueEntry> entries);
  // Sends the list to a (re)connected tab.
  void ResendAll();
  // A "catalogue" message of the tab: {"op": "song"|"songs"|"mv", "rids": [...]},
  // {"op": "list", "list": name} or {"op": "exit"}.
  void OnRequest(const nlohmann::json& message);

 private:
  void Handle(const nlohmann::json& message);
  void SendSongs(const std::vector<std::string>& rids, bool mv);
  void SendListSongs(const std::string& list);
  void AskExit();
  const CatalogueEntry* Find(const std::string& rid) const;

  ClientLink* link_;
  std::function<void()> quit_;
  std::vector<CatalogueEntry> entries_;
  bool sending_ = false;
};

}  // namespace frontend

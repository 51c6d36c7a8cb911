/*
 * Listens for clicks on one main-window control and answers a click by passing the library's root
 * list to the local music observers.
 */
#include "LocalMusicNavigation.h"

#include "ILocalMusicDataObserver.h"
#include "datadef/SongListBase.h"
#include "host/DataManager.h"
#include "host/IMainFrame.h"
#include "host/LocalMusicData.h"

namespace {

constexpr char kEntryName[] = "btn_LocalMusic";

}  // namespace

LocalMusicNavigation::LocalMusicNavigation(IMainFrame& frame) : frame_(frame) {
  entry_ = frame_.FindMainControl(kEntryName);
  if (entry_) frame_.AddNotifier(this, entry_);
}

LocalMusicNavigation::~LocalMusicNavigation() {
  // frame_ is only a reference, so the frame has to outlive this object.
  if (entry_) frame_.RemoveNotifier(this, entry_);
}

void LocalMusicNavigation::Notify(TNotifyUI& msg) {
  if (msg.sType != "click") return;
  // Fetched at each click; nothing is kept between clicks.
  auto* library = GetDataAs<ILocalMusicData>("modlocalmusicdata");
  CSongListBase* root = nullptr;
  if (!library || !library->GetRootList(root) || !root) return;
  local_music_events::ShowLocalList(root);
}

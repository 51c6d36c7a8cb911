// Observer of the host's network song pages ("modnetsong_5"): only id 0, the
// page calls that the module's pages and dialogs do not answer themselves.
// The module only sends here: `net_song_events::PageCall.Post(0, call)`.
#pragma once

#include <string>

#include "ObserverProtocol.h"

#define JX_NET_SONG_MESSAGES(X) X(0, PageCall, (const std::string& call))

enum class NetSongMessage : int { JX_NET_SONG_MESSAGES(JX_OBSERVER_ENUM) };

class INetSongObserver : public IMessageObserver {
 public:
  JX_OBSERVER_DISPATCHER(INetSongObserver, JX_NET_SONG_MESSAGES, JxLib::IgnoreUnknownMessage)
};

JX_OBSERVER_SENDERS(net_song_events, INetSongObserver, "modnetsong_5", JX_NET_SONG_MESSAGES)

// Observer of the local music data ("modlocalmusicobserver"), ids 0 to 24.
// Callbacks follow the host's table, which lists 22 and 24 before 23; the
// numbered ones the module never overrides. Senders:
// `local_music_events::Name(arguments)`.
#pragma once

#include <string>
#include <vector>

#include "ObserverProtocol.h"

// Turns one list of rows, each an id, a name and a parenthesised parameter list, into the enum of
// ids, the observer's callbacks and the matching senders, so that the three cannot drift apart. A
// sent message reaches OnMessage as an id with an ArgumentList, and the dispatcher built from the
// same rows hands the arguments to the typed callback. Song lists travel as bare pointers, so
// declaring their class is enough here.
class CSongListBase;

// The id comes from the row, not from its place: counting from zero, LocalNotice24 is row 23 and
// LocalMusicLoaded, id 23, is row 24. ReadPointer reports an argument that is not exactly a
// CSongListBase* and yields null, so a callback that takes a list must expect null.
#define JX_LOCAL_MUSIC_MESSAGES(X)                                                  \
  X(0, LocalListCreated, (CSongListBase* list))                                    \
  X(1, ShowLocalList, (CSongListBase* list))                                       \
  X(2, LocalListRemoved, (CSongListBase* list))                                    \
  X(3, LocalSongChanged, (int a, int b))                                           \
  X(4, LocalListChanged, (const std::string& text))                                \
  X(5, LocalNotice5, (const std::vector<int>& items))                              \
  X(6, LocalListReload, ())                                                        \
  X(7, LocalNotice7, (const std::vector<int>& items, const std::string& text))     \
  X(8, LocalSearchResult, (CSongListBase* list, const std::string& keyword))       \
  X(9, LocalViewChanged, (int code))                                               \
  X(10, ScanStart, ())                                                             \
  X(11, ScanPause, ())                                                             \
  X(12, ScanResume, ())                                                            \
  X(13, ScanPath, (const std::string& path))                                       \
  X(14, ScanAdded, (int count))                                                    \
  X(15, ScanFinish, (int added))                                                   \
  X(16, RecognizeStart, ())                                                        \
  X(17, RecognizePause, ())                                                        \
  X(18, RecognizeResume, ())                                                       \
  X(19, RecognizeSong, (const std::string& text))                                  \
  X(20, RecognizeCount, (int count))                                               \
  X(21, RecognizeFinish, (int reason, int count))                                  \
  X(22, LocalNotice22, ())                                                         \
  X(24, LocalNotice24, ())                                                         \
  X(23, LocalMusicLoaded, ())

enum class LocalMusicMessage : int { JX_LOCAL_MUSIC_MESSAGES(JX_OBSERVER_ENUM) };

class ILocalMusicDataObserver : public IMessageObserver {
 public:
  JX_OBSERVER_DISPATCHER(ILocalMusicDataObserver,
                         JX_LOCAL_MUSIC_MESSAGES, JxLib::IgnoreUnknownMessage)
};

// Observer names are compared byte for byte, case included. This one has 21 bytes, so SameText
// checks eight-byte words at offsets 0, 8, 5 and 13, which overlap to cover the whole name.
JX_OBSERVER_SENDERS(local_music_events,
                    ILocalMusicDataObserver, "modlocalmusicobserver", JX_LOCAL_MUSIC_MESSAGES)

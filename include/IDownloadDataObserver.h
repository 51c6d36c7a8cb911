// Observer of the download data ("moddownloadobserver"), ids 0 to 41; id 18
// calls nothing. The module's own pages also talk to each other over this
// channel (36-40). Senders: `download_events::Name(arguments)`.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "ObserverProtocol.h"

// A declaration is enough here, since the messages carry songs as pointers; an observer that looks
// into a song must include the full definition itself.
class CSongInfoBase;

// Argument of message 27.
enum ShutDownNotifyCode {
  // The values are written out because they travel as the message's argument: inserting a code in
  // the middle must not shift the others.
  kShutDownOpenSettings = 0,
  kShutDownPlanChanged = 1,
  kShutDownShowCountdown = 2,
};

// Second argument of messages 2 and 4: whether a song already queued is
// shown in the downloading list instead of the already-downloaded bubble.
enum DownloadReveal : int {
  // The message parameters are plain ints. This unscoped enum converts to int by itself, so a
  // sender can pass kReveal directly, but a receiver that wants the enum type back needs a cast.
  kNoReveal = 0,
  kReveal = 1,
};

namespace download_types {
using SongList = std::vector<CSongInfoBase*>;
using SongSet = std::set<CSongInfoBase*>;
using Rows = std::vector<int>;
}  // namespace download_types

// Each row holds a message's id, its name and its parameters in parentheses, which keep their
// commas inside one macro argument. The enum, the dispatcher and the senders all take this table,
// so changing a row changes them together. Ids are written out and not derived from position: 17
// is followed by 19. Each line but the last must end in a backslash, and a line comment within the
// table would swallow all rows after it, because lines are joined before comments are removed.
#define JX_DOWNLOAD_DATA_MESSAGES(X)                                                        \
  X(0, ShowList, (const std::string& name))                                                \
  X(1, ListItemChanged, (const std::string& list, int a, int b))                           \
  X(2, DownloadSongs, (const SongList& songs, int reveal, const std::string& source))      \
  X(3, DownloadListSongs, (const std::string& list, const Rows& rows, bool keep_label))    \
  X(4, DownloadSongsEx,                                                                    \
    (const SongList& songs, int reveal, const std::string& source, int mv))                \
  X(5, TaskInserted, (const std::string& list, int a, int b, const std::string& text))     \
  X(6, TasksDeleted, (const std::string& list, const Rows& rows))                          \
  X(7, TasksSelect, (const std::string& list, const Rows& rows))                           \
  X(8, TaskStateChanged, (const std::string& list, int row))                               \
  X(9, DownloadNotice9, (const std::string& list, int value))                              \
  X(10, TaskProgress, (const std::string& list, int row, int progress, int speed, int size)) \
  X(11, TasksStateChanged, (const std::string& list, const Rows& rows))                    \
  X(12, TaskError, (const std::string& list, int row, int code))                           \
  X(13, TasksUpdated, (const std::string& list, const Rows& rows))                         \
  X(14, DownloadingCountChanged, (int running, int waiting))                               \
  X(15, DownloadNotice15, (const std::string& list, const Rows& rows))                     \
  X(16, TasksMoved,                                                                        \
    (const std::string& from, const Rows& rows, const std::string& to, int value))         \
  X(17, DownloadNotice17, (const std::string& list, const Rows& rows, const std::string& text)) \
  X(19, AllTasksFinished,                                                                  \
    (int kind, const SongSet& finished, const SongSet& failed, int elapsed_seconds))       \
  X(20, AppExitQuery, ())                                                                  \
  X(21, DownloadNotice21, (Rows items, const std::string& text))                           \
  X(22, DownloadNotice22, (void* pointer, const std::string& text))                        \
  X(23, DownloadNotice23, (void* pointer, const std::string& text, int a, int b, int c))   \
  X(24, DownloadNotice24, (void* pointer, const std::string& text))                        \
  X(25, DownloadNotice25, (void* pointer, const std::string& text))                        \
  X(26, DownloadNotice26, (Rows items, const std::string& text))                           \
  X(27, ShutDownNotify, (ShutDownNotifyCode code))                                         \
  X(28, DownloadNotice28, (bool value))                                                    \
  X(29, VipNotice, (int value, std::string text))                                          \
  X(30, SongResReady, (const SongList& songs))                                             \
  X(31, DownloadNotice31, (const std::string& a, const std::string& b, const std::string& c)) \
  X(32, DownloadNotice32, (const std::string& a, const std::string& b))                    \
  X(33, DownloadNotice33, (int a, void* b, int c, void* d))                                \
  X(34, DownloadNotice34, (int a, int b, void* c))                                         \
  X(35, DownloadNotice35, (int a, const std::string& b, const std::string& c))             \
  X(36, PageRefresh, (const std::string& page))                                            \
  X(37, PageLayout, (const std::string& page))                                             \
  X(38, PageReload, (const std::string& page))                                             \
  X(39, PageCreate, (const std::string& page))                                             \
  X(40, PageShow, (const std::string& page, bool show))                                    \
  X(41, DownloadNotice41, ())

// A scoped enum on int: its values match the ids of the table, but comparing one with a raw
// message id needs a cast.
enum class DownloadMessage : int { JX_DOWNLOAD_DATA_MESSAGES(JX_OBSERVER_ENUM) };

// Repeats the aliases of download_types in class scope, because the table names SongList, SongSet
// and Rows without a qualifier. They must stand above the dispatcher, and a new short type name
// used in a row needs an alias here as well.
class IDownloadDataObserver : public IMessageObserver {
 public:
  using SongList = download_types::SongList;
  using SongSet = download_types::SongSet;
  using Rows = download_types::Rows;

  // Takes the whole table, so no message is listed by hand in this class. An id that has no row is
  // left to the policy named as the last argument.
  JX_OBSERVER_DISPATCHER(IDownloadDataObserver,
                         JX_DOWNLOAD_DATA_MESSAGES, JxLib::IgnoreUnknownMessage)
  // Two callbacks that no message reaches.
  virtual void OnDownloadUnrouted(int value) {}
  // The two overloads differ only in their parameter. A derived class that overrides just one of
  // them hides the other from calls made through the derived type.
  virtual void OnDownloadUnrouted() {}
};

// The typed senders: `download_events::TaskProgress(list, row, progress, speed, size)`.
JX_OBSERVER_SENDERS(download_events,
                    IDownloadDataObserver, "moddownloadobserver", JX_DOWNLOAD_DATA_MESSAGES)

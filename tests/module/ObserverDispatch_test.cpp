/*
 * Checks the step between untyped observer messages, an id with a list of variants, and the typed
 * callbacks of the observer interfaces. Dispatchers are fed messages by hand first, to show which
 * ids they know, which argument types they read and which callback they reach. The last test sends
 * through the typed senders and a message manager, so both ends have to agree on the layout. A
 * Recorder collects diagnostics meanwhile, which turns a wrong type, a wrong count or a reported
 * unknown id into a comparable string.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "IConfigDataObserver.h"
#include "IDownloadDataObserver.h"
#include "ILocalMusicDataObserver.h"
#include "IMainFrameObserver.h"
#include "IVIPDataObserver.h"
#include "JxLib/DateTime.h"
#include "JxLib/Diagnostics.h"
#include "JxModSynlist/ICheckNetObserver.h"
#include "JxModUser/IChargeDataObserver.h"
#include "JxModUser/IUserDataObserver.h"
#include "core/HostServices.h"
#include "core/MessageManager.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "jxmodandroid/IAndroidMgrDataObserver.h"
#include "os/UiLoop.h"

namespace {

// Collects the expression of each diagnostic raised while it lives. The destructor clears the
// handler and does not restore an earlier one, so two recorders must not overlap: the end of the
// inner one would leave the outer one deaf.
class Recorder {
 public:
  Recorder() {
    // The handler captures this, so the recorder has to stay in place until its destructor has
    // removed the handler.
    JxLib::SetDiagnosticHandler(
        [this](const std::string& expression, const std::string&) { seen.push_back(expression); });
  }
  ~Recorder() { JxLib::SetDiagnosticHandler(nullptr); }
  std::vector<std::string> seen;
};

class NetObserver : public ICheckNetConnectObserver {
 public:
  void OnNetCheckResult(bool connected) override { results.push_back(connected); }
  std::vector<bool> results;
};

// Id 0 delivers the flag and id 1 leaves the single diagnostic, whose recorded expression is the
// text "false".
TEST(ObserverDispatchTest, NetCheckReactsToIdZeroOnly) {
  Recorder diagnostics;
  NetObserver observer;
  JxLib::ArgumentList args{JxLib::Variant(true)};
  observer.OnMessage(0, args);
  observer.OnMessage(1, args);
  EXPECT_EQ(observer.results, (std::vector<bool>{true}));
  EXPECT_EQ(diagnostics.seen, (std::vector<std::string>{"false"}));
}

// Inherits two dispatchers, so a plain OnMessage call would be ambiguous; the test picks one with
// a cast.
class Quiet : public IUserDataObserver, public IChargeDataObserver {};
// Keeps only the middle argument of the callback, which is enough to show that the key list was
// not swapped with its neighbours.
class Phone : public IAndroidMgrDataObserver {
 public:
  void OnPhoneSongsState(const std::string& text, const Keys& keys, int value) override {
    keys_seen = keys;
  }
  Keys keys_seen;
};
class Config : public IConfigDataObserver {
 public:
  // Joins both strings in order, so that swapped arguments would give a different text.
  void OnConfigChanged(std::string section, std::string key) override { changes.push_back(section + "/" + key); }
  std::vector<std::string> changes;
};

TEST(ObserverDispatchTest, UnknownIdsAreReportedWhereTheProtocolSaysSo) {
  Recorder diagnostics;
  Quiet quiet;
  Phone phone;
  JxLib::ArgumentList none;
  // Each id sent in this test is the first one past the range its interface handles, such as 22
  // after 0 to 21. An empty argument list is enough, since there is nothing to read for an unknown
  // id.
  static_cast<IUserDataObserver&>(quiet).OnMessage(22, none);
  static_cast<IChargeDataObserver&>(quiet).OnMessage(4, none);
  phone.OnMessage(27, none);
  ICheckNetConnectObserver net;
  net.OnMessage(1, none);
  Config config;
  config.OnMessage(7, none);
  IDownloadDataObserver download;
  download.OnMessage(42, none);
  IMainFrameObserver frame;
  frame.OnMessage(34, none);
  ILocalMusicDataObserver local;
  local.OnMessage(25, none);
  IVIPDataObserver vip;
  vip.OnMessage(14, none);
  // The four entries come from the user, charge, phone and net check observers; the other five add
  // none, so the count covers both kinds of behaviour.
  EXPECT_EQ(diagnostics.seen, (std::vector<std::string>(4, "false")))
      << "the configuration, download, main frame, local music and VIP observers ignore "
         "unknown ids silently";
}

TEST(ObserverDispatchTest, ArgumentsArriveInTheirPlaces) {
  Recorder diagnostics;
  Phone phone;
  // Three different types in a row: a dispatcher that read the keys from a neighbouring index
  // would raise a diagnostic and leave keys_seen empty.
  JxLib::ArgumentList state{JxLib::Variant("dev"),
                            JxLib::Variant(std::vector<std::string>{"music_1.100", "a.mp3.5"}),
                            JxLib::Variant(0)};
  phone.OnMessage(3, state);
  EXPECT_EQ(phone.keys_seen, (std::vector<std::string>{"music_1.100", "a.mp3.5"}));
  Config config;
  JxLib::ArgumentList change{JxLib::Variant("Setting"), JxLib::Variant("songpath")};
  // The call goes through the common base, the view of an observer that a message manager has, and
  // still has to end in the override.
  static_cast<IMessageObserver&>(config).OnMessage(0, change);
  EXPECT_EQ(config.changes, (std::vector<std::string>{"Setting/songpath"}));
  EXPECT_TRUE(diagnostics.seen.empty());
}

// Each id with the argument types that its senders put there. A dispatcher
// that reads another type at any index reports "type"; one that expects more
// arguments reports "count".
struct Message {
  int id;
  JxLib::ArgumentList args;
};

// Makes one variant per argument type, with short names so that the tables below read like
// signatures. Mostly the type counts, not the value.
class Arguments {
 public:
  JxLib::Variant S() const { return JxLib::Variant("text"); }
  JxLib::Variant I() const { return JxLib::Variant(1); }
  JxLib::Variant B() const { return JxLib::Variant(true); }
  JxLib::Variant R() const { return JxLib::Variant(std::vector<int>{1, 2}); }
  // Points into this object, which is why the method is not const and why the object has to
  // outlive the messages built from it.
  JxLib::Variant P() { return JxLib::Variant(static_cast<void*>(&anything_)); }
  JxLib::Variant Songs() const { return JxLib::Variant(std::vector<CSongInfoBase*>()); }
  JxLib::Variant SongSet() const { return JxLib::Variant(std::set<CSongInfoBase*>()); }
  // A null pointer still carries its static type in the variant, and the type is what the
  // dispatcher checks.
  JxLib::Variant List() const { return JxLib::Variant(static_cast<CSongListBase*>(nullptr)); }

 private:
  int anything_ = 0;
};

// Sends the messages one by one and names the interface and id of a failure. The messages are
// taken by value because OnMessage wants a list it may change. The recorder is local, so the
// caller must not hold one of its own.
void ExpectCleanDispatch(IMessageObserver& observer, std::vector<Message> messages,
                         const char* interface_name) {
  Recorder diagnostics;
  for (Message& m : messages) {
    observer.OnMessage(m.id, m.args);
    EXPECT_TRUE(diagnostics.seen.empty()) << interface_name << " id " << m.id << ": "
                                          << (diagnostics.seen.empty() ? "" : diagnostics.seen[0]);
    // Without this, one bad id would make every later id fail too.
    diagnostics.seen.clear();
  }
}

TEST(ObserverDispatchTest, EveryIdReadsItsListedArguments) {
  Arguments a;
  IDownloadDataObserver download;
  std::string answer;
  // Ids 0 to 41 appear once each. Id 27 passes a named constant instead of a.I(), so that the
  // variant holds the type of that constant.
  ExpectCleanDispatch(
      download,
      {{0, {a.S()}}, {1, {a.S(), a.I(), a.I()}}, {2, {a.Songs(), a.I(), a.S()}},
       {3, {a.S(), a.R(), a.B()}}, {4, {a.Songs(), a.I(), a.S(), a.I()}},
       {5, {a.S(), a.I(), a.I(), a.S()}}, {6, {a.S(), a.R()}}, {7, {a.S(), a.R()}},
       {8, {a.S(), a.I()}}, {9, {a.S(), a.I()}}, {10, {a.S(), a.I(), a.I(), a.I(), a.I()}},
       {11, {a.S(), a.R()}}, {12, {a.S(), a.I(), a.I()}}, {13, {a.S(), a.R()}},
       {14, {a.I(), a.I()}}, {15, {a.S(), a.R()}}, {16, {a.S(), a.R(), a.S(), a.I()}},
       {17, {a.S(), a.R(), a.S()}}, {18, {}}, {19, {a.I(), a.SongSet(), a.SongSet(), a.I()}},
       {20, {}}, {21, {a.R(), a.S()}}, {22, {a.P(), a.S()}},
       {23, {a.P(), a.S(), a.I(), a.I(), a.I()}}, {24, {a.P(), a.S()}}, {25, {a.P(), a.S()}},
       {26, {a.R(), a.S()}}, {27, {JxLib::Variant(kShutDownPlanChanged)}}, {28, {a.B()}},
       {29, {a.I(), a.S()}}, {30, {a.Songs()}}, {31, {a.S(), a.S(), a.S()}},
       {32, {a.S(), a.S()}}, {33, {a.I(), a.P(), a.I(), a.P()}}, {34, {a.I(), a.I(), a.P()}},
       {35, {a.I(), a.S(), a.S()}}, {36, {a.S()}}, {37, {a.S()}}, {38, {a.S()}}, {39, {a.S()}},
       {40, {a.S(), a.B()}}, {41, {}}},
      "IDownloadDataObserver");

  IMainFrameObserver frame;
  // Ids are grouped by argument list, not sorted; together the groups cover 0 to 33 once each. A
  // new id belongs in the group with its signature, or in a line of its own like 26.
  std::vector<Message> frame_messages;
  for (int id : {0, 1, 2, 3, 4, 5, 6, 9, 16, 23}) frame_messages.push_back({id, {a.I()}});
  for (int id : {7, 10, 12, 18, 21, 22, 24, 25, 28, 31, 32}) frame_messages.push_back({id, {}});
  for (int id : {8, 11, 13, 15, 33}) frame_messages.push_back({id, {a.I(), a.I()}});
  for (int id : {14, 17, 30}) frame_messages.push_back({id, {a.B()}});
  for (int id : {19, 20, 27, 29}) frame_messages.push_back({id, {a.S()}});
  // The second argument is the address of a string for the receiver to fill, so answer has to be
  // alive while the message is dispatched.
  frame_messages.push_back({26, {JxLib::Variant(std::string("列表组2")), JxLib::Variant(&answer)}});
  ExpectCleanDispatch(frame, frame_messages, "IMainFrameObserver");

  ILocalMusicDataObserver local;
  // Covers ids 0 to 24, with the three odd signatures 5, 7 and 8 added singly.
  std::vector<Message> local_messages;
  for (int id : {0, 1, 2}) local_messages.push_back({id, {a.List()}});
  for (int id : {6, 10, 11, 12, 16, 17, 18, 22, 23, 24}) local_messages.push_back({id, {}});
  for (int id : {4, 13, 19}) local_messages.push_back({id, {a.S()}});
  for (int id : {9, 14, 15, 20}) local_messages.push_back({id, {a.I()}});
  for (int id : {3, 21}) local_messages.push_back({id, {a.I(), a.I()}});
  local_messages.push_back({5, {a.R()}});
  local_messages.push_back({7, {a.R(), a.S()}});
  local_messages.push_back({8, {a.List(), a.S()}});
  ExpectCleanDispatch(local, local_messages, "ILocalMusicDataObserver");

  // Id 9 carries this song's address. It is cast to CSongInfoBase* there, because a variant made
  // from a CPlaySongInfo* would hold another pointer type than the one listed.
  CPlaySongInfo song;
  IVIPDataObserver vip;
  ExpectCleanDispatch(
      vip,
      {{0, {}}, {1, {JxLib::Variant(JxLib::DateTime{})}}, {2, {}}, {4, {}}, {7, {}},
       {3, {a.S(), a.B()}}, {5, {a.I()}}, {6, {a.B()}},
       {8, {JxLib::Variant(kVipNoticeGuide), a.I()}},
       {9, {JxLib::Variant(static_cast<CSongInfoBase*>(&song)),
            JxLib::Variant(static_cast<SongFileType>(6))}},
       {10, {a.S()}}, {12, {a.S()}}, {11, {a.S()}}, {13, {a.S(), a.I()}}},
      "IVIPDataObserver");

  IUserDataObserver user;
  // Covers ids 0 to 21, the same range that makes 22 the first unknown id in the test above.
  std::vector<Message> user_messages;
  for (int id : {0, 2, 18}) user_messages.push_back({id, {a.B()}});
  for (int id : {1, 3, 4, 5, 6, 7, 8, 10, 11, 13, 19, 20, 21}) user_messages.push_back({id, {}});
  for (int id : {9, 12, 14, 15}) user_messages.push_back({id, {a.S()}});
  user_messages.push_back({16, {a.I()}});
  user_messages.push_back({17, {a.B(), a.I(), a.I()}});
  ExpectCleanDispatch(user, user_messages, "IUserDataObserver");

  IChargeDataObserver charge;
  ExpectCleanDispatch(charge,
                      {{0, {}}, {1, {}}, {2, {a.I(), a.B(), a.R()}}, {3, {a.I(), a.B(), a.R()}}},
                      "IChargeDataObserver");

  IAndroidMgrDataObserver phone;
  // One key list serves ids 3 and 4; the braces copy it into each message, so neither can spoil it
  // for the other.
  const JxLib::Variant keys(std::vector<std::string>{"music_1.100"});
  // Covers ids 0 to 26. Swapping two ids between groups of different signatures would show up as a
  // type or count diagnostic.
  std::vector<Message> phone_messages;
  for (int id : {0, 12, 16, 24, 13, 19}) phone_messages.push_back({id, {a.B()}});
  for (int id : {6, 11, 14, 17, 20, 21, 22, 25}) phone_messages.push_back({id, {}});
  for (int id : {2, 5, 9}) phone_messages.push_back({id, {a.I()}});
  phone_messages.push_back({1, {a.S()}});
  phone_messages.push_back({3, {a.S(), keys, a.I()}});
  phone_messages.push_back({4, {a.S(), keys}});
  phone_messages.push_back({7, {a.S(), a.I(), a.I(), a.I()}});
  phone_messages.push_back({8, {a.I(), a.B()}});
  phone_messages.push_back({10, {a.P(), a.I(), a.B()}});
  phone_messages.push_back({15, {a.R()}});
  phone_messages.push_back({18, {a.R(), a.R()}});
  phone_messages.push_back({23, {a.B(), a.B(), a.B()}});
  phone_messages.push_back({26, {a.P(), a.I(), a.I()}});
  ExpectCleanDispatch(phone, phone_messages, "IAndroidMgrDataObserver");

  IConfigDataObserver config;
  ExpectCleanDispatch(config,
                      {{0, {a.S(), a.S()}}, {1, {}}, {2, {}}, {3, {}}, {4, {a.P()}}, {5, {a.P()}},
                       {6, {a.P(), a.I()}}},
                      "IConfigDataObserver");
}

// Ids that share an argument list still have a callback each.
class FrameRecorder : public IMainFrameObserver {
 public:
  void OnMainFrameNotice0(int value) override { calls.push_back("0"); }
  void OnMainFrameNotice1(int value) override { calls.push_back("1"); }
  void OnMainFrameNotice16(int value) override { calls.push_back("16"); }
  // Answers by writing to the sender's string rather than by returning a value, as message 26
  // expects.
  void OnMainFrameNotice26(const std::string& group, std::string* answer) override {
    *answer = group + "/新建列表";
  }
  std::vector<std::string> calls;
};

// Mixes callbacks with a flag and one without arguments; a name in calls tells which id arrived,
// whatever value came with it.
class UserRecorder : public IUserDataObserver {
 public:
  void OnUserNotice0(bool value) override { calls.push_back("0"); }
  void OnUserNotice18(bool value) override { calls.push_back("18"); }
  void OnLogin() override { calls.push_back("login"); }
  std::vector<std::string> calls;
};

TEST(ObserverDispatchTest, IdsSharingAnArgumentListReachTheirOwnCallbacks) {
  Recorder diagnostics;
  FrameRecorder frame;
  JxLib::ArgumentList one{JxLib::Variant(5)};
  // Ids 2 and 23 have the same argument list but no override here, so five messages leave three
  // entries, in the order sent: 1, 16, 0.
  for (int id : {1, 2, 16, 0, 23}) frame.OnMessage(id, one);
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"1", "16", "0"}));
  std::string answer;
  JxLib::ArgumentList ask{JxLib::Variant(std::string("列表组2")), JxLib::Variant(&answer)};
  frame.OnMessage(26, ask);
  EXPECT_EQ(answer, "列表组2/新建列表") << "the handler writes through the pointer";

  UserRecorder user;
  JxLib::ArgumentList flag{JxLib::Variant(true)};
  JxLib::ArgumentList none;
  user.OnMessage(18, flag);
  // Id 2 takes a flag like 0 and 18 but has no override here; an entry for it would mean that it
  // reached a neighbour's callback.
  user.OnMessage(2, flag);
  user.OnMessage(1, none);
  user.OnMessage(0, flag);
  EXPECT_EQ(user.calls, (std::vector<std::string>{"18", "login", "0"}));
  EXPECT_TRUE(diagnostics.seen.empty());
}

// A sender takes exactly its callback's arguments.
static_assert(std::is_invocable_v<decltype(download_events::TaskProgress), const char*, int, int,
                                  int, int>);
// Together with the positive check above, this pins the argument count: five are accepted, four do
// not compile.
static_assert(!std::is_invocable_v<decltype(download_events::TaskProgress), const char*, int, int,
                                   int>,
              "one argument short");
static_assert(!std::is_invocable_v<decltype(download_events::TaskProgress), int, int, int, int,
                                   int>,
              "a number where the list name goes");
// The two pointer types are unrelated for this call, so the mistake is caught when compiling and
// not by a diagnostic at run time.
static_assert(!std::is_invocable_v<decltype(local_music_events::ShowLocalList), CSongInfoBase*>,
              "a song where a list goes");

// Writes each callback as one line with its arguments in order, so a single comparison checks
// order, count and values of everything sent.
class SentRecorder : public IDownloadDataObserver {
 public:
  void OnTaskProgress(const std::string& list, int row, int progress, int speed,
                      int size) override {
    calls.push_back(list + ":" + std::to_string(row) + ":" + std::to_string(progress) + ":" +
                    std::to_string(speed) + ":" + std::to_string(size));
  }
  void OnAllTasksFinished(int kind, const SongSet& finished, const SongSet& failed,
                          int elapsed_seconds) override {
    // Records the size of the finished set and the seconds but leaves the failed set out: one
    // finished song after 61 seconds gives "finished:1:61".
    calls.push_back("finished:" + std::to_string(finished.size()) + ":" +
                    std::to_string(elapsed_seconds));
  }
  void OnShutDownNotify(ShutDownNotifyCode code) override {
    calls.push_back("shutdown:" + std::to_string(code));
  }
  void OnVipNotice(int value, std::string text) override {
    calls.push_back("vip:" + std::to_string(value) + ":" + text);
  }
  // Sends the same message again from inside the callback. The page reference is used after that
  // inner send, so the "after:" line would show a wrong text if the inner message had overwritten
  // the arguments being read.
  void OnPageRefresh(const std::string& page) override {
    calls.push_back("refresh:" + page);
    // The same message sent from inside its own callback must not disturb
    // the list being read.
    if (!std::exchange(nested_, true)) download_events::PageRefresh(page + "/inner");
    calls.push_back("after:" + page);
  }
  void OnPageShow(const std::string& page, bool show) override {
    calls.push_back("show:" + page + ":" + (show ? "1" : "0"));
  }
  std::vector<std::string> calls;

 private:
  // Set by the first refresh and not cleared again, so there is one nested send per observer and
  // the recursion ends at the second level.
  bool nested_ = false;
};

// An observer that leaves the shared list in another shape.
class ListChanger : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    // Leaves one string where the sender had put five arguments; a sender that reused the list
    // without refilling it would fail at the next send.
    args.clear();
    args.emplace_back(std::string("changed"));
  }
};

TEST(ObserverDispatchTest, TypedSendersDeliverWhatTheDispatchersRead) {
  Recorder diagnostics;
  // The manual clock makes the delay of a posted message pass only through AdvanceBy, so the test
  // neither sleeps nor depends on timing.
  os::UiLoop loop(std::make_unique<os::ManualClock>());
  CMessageManager manager;
  // The typed senders take no manager as argument, so it has to be installed before the first
  // send.
  core::InstallHostServices(nullptr, &manager, nullptr);
  SentRecorder observer;
  manager.RegisterObserver("moddownloadobserver", &observer, 2);
  CPlaySongInfo song;

  // The changer stays registered for two sends. The first spoils the list, and the second has to
  // deliver 已下载 with its own numbers all the same.
  ListChanger changer;
  manager.RegisterObserver("moddownloadobserver", &changer, 2);
  download_events::TaskProgress("正在下载", 3, 40, 1024, 4096);
  download_events::TaskProgress("已下载", 4, 50, 2048, 8192);
  manager.UnregisterObserver("moddownloadobserver", &changer);
  download_events::AllTasksFinished(0, {&song}, {}, 61);
  download_events::ShutDownNotify(kShutDownShowCountdown);
  // A text this long does not fit a string's internal buffer, so a dangling or shallow copy would
  // not go unnoticed.
  download_events::VipNotice(4, "a text longer than a short string's buffer");
  download_events::PageRefresh("downloadingpanel");
  download_events::PageShow.Post(100, "downloademptywnd", true);
  // Two progress lines, the finished, shutdown and vip lines, and four from the nested refresh
  // make nine; "show:" is still waiting.
  EXPECT_EQ(observer.calls.size(), 9u) << "the posted message waits";
  loop.AdvanceBy(std::chrono::milliseconds(100));

  // The inner refresh closes before the outer one, so its "after:" line comes first. The posted
  // message is last although the call was made before the loop advanced.
  EXPECT_EQ(observer.calls,
            (std::vector<std::string>{"正在下载:3:40:1024:4096", "已下载:4:50:2048:8192",
                                      "finished:1:61", "shutdown:2",
                                      "vip:4:a text longer than a short string's buffer",
                                      "refresh:downloadingpanel",
                                      "refresh:downloadingpanel/inner",
                                      "after:downloadingpanel/inner", "after:downloadingpanel",
                                      "show:downloademptywnd:1"}));
  EXPECT_EQ(diagnostics.seen, std::vector<std::string>());
  // The observer leaves the manager and the services let go of it while both still exist, since
  // they are locals of this test.
  manager.UnregisterObserver("moddownloadobserver", &observer);
  core::RemoveHostServices();
}

}  // namespace

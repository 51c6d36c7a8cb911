/*
 * Checks how a JxLib::Variant converts, copies and moves the value it holds, how the Read
 * functions take values out of an ArgumentList, and how OnMessage turns a numbered message into a
 * typed callback. Two recorders make the results visible: one collects the expressions passed to
 * the JxLib diagnostic handler, the other writes a line of text for each callback it overrides.
 * The tests compare these lists whole, so an extra, missing or reordered entry fails. Since the
 * diagnostic handler is shared, a recorder has to exist before the calls it should observe.
 */
#include "JxLib/Variant.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "IDownloadDataObserver.h"
#include "JxLib/Diagnostics.h"
#include "datadef/PlaySongInfo.h"

namespace {

// The handler captures this object's address, so the destructor has to remove it before the object
// goes. It sets no handler rather than restoring an earlier one, so two recorders must not
// overlap.
class DiagnosticsRecorder {
 public:
  DiagnosticsRecorder() {
    JxLib::SetDiagnosticHandler(
        [this](const std::string& expression, const std::string&) { seen.push_back(expression); });
  }
  ~DiagnosticsRecorder() { JxLib::SetDiagnosticHandler(nullptr); }
  std::vector<std::string> seen;
};

TEST(VariantTest, ConversionsFollowTheHeldType) {
  CPlaySongInfo song;
  std::string text = "12.5";
  // Text that is no number and an enum both give 0 as a number, and the enum's text is the name of
  // its type. A pointer to a string is read through to the string it points to, so &text gives
  // "12.5" and 12.5.
  struct Case {
    JxLib::Variant value;
    std::string text;
    double number;
  } cases[] = {
      {JxLib::Variant(42), "42", 42},
      {JxLib::Variant(-7), "-7", -7},
      {JxLib::Variant(true), "true", 1},
      {JxLib::Variant(false), "false", 0},
      {JxLib::Variant(std::string("3.5")), "3.5", 3.5},
      {JxLib::Variant(std::string("abc")), "abc", 0},
      {JxLib::Variant(&text), "12.5", 12.5},
      {JxLib::Variant(kShutDownShowCountdown), typeid(ShutDownNotifyCode).name(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.ToString(), c.text);
    EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.number) << c.text;
  }
  // The cast makes the held type a base pointer, so the name of the derived class can only come
  // from the object itself.
  JxLib::Variant song_value(static_cast<CSongInfoBase*>(&song));
  EXPECT_EQ(song_value.ToString(), typeid(CPlaySongInfo).name())
      << "a song pointer names the run-time type of the song";
  EXPECT_EQ(song_value.GetPtr(), &song) << "pointer holders give the held pointer";
}

TEST(VariantTest, CopiesOwnTheirValue) {
  JxLib::Variant original(std::string("下载"));
  JxLib::Variant copy = original;
  *original.As<std::string>() = "changed";
  EXPECT_EQ(copy.ToString(), "下载");
  JxLib::Variant moved = std::move(copy);
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(copy.As<std::string>(), nullptr) << "a moved-from Variant holds no type";
  EXPECT_EQ(moved.ToString(), "下载");

  // Small values live inside the Variant, large ones (a set) on the heap:
  // copies, moves and assignments behave the same for both.
  CPlaySongInfo song;
  // The set holds plain pointers, so copying it copies the pointers and not the song, which must
  // outlive them.
  JxLib::Variant set_value(std::set<CSongInfoBase*>{&song});
  JxLib::Variant vector_value(std::vector<int>{1, 2, 3});
  JxLib::Variant target(7);
  // The target changes from a small held value to one on the heap, so the assignment has to
  // replace the way the value is stored as well as the value.
  target = set_value;
  // Empties the source after the copy: a target that shared the set would now have size 0 instead
  // of 1.
  set_value.As<std::set<CSongInfoBase*>>()->clear();
  ASSERT_NE(target.As<std::set<CSongInfoBase*>>(), nullptr);
  EXPECT_EQ(target.As<std::set<CSongInfoBase*>>()->size(), 1u);
  target = std::move(vector_value);
  EXPECT_TRUE(vector_value.empty());
  EXPECT_EQ(vector_value.As<std::vector<int>>(), nullptr);
  EXPECT_EQ(target.As<std::set<CSongInfoBase*>>(), nullptr) << "the set it held is gone";
  ASSERT_NE(target.As<std::vector<int>>(), nullptr);
  EXPECT_EQ(*target.As<std::vector<int>>(), (std::vector<int>{1, 2, 3}));
  JxLib::ArgumentList grown;
  // Without a reserve the list reallocates several times on the way to 40 elements, and each time
  // the existing Variants have to reach the new storage intact.
  for (int i = 0; i < 40; ++i) grown.emplace_back(std::string(i, 'x'));
  EXPECT_EQ(grown[39].ToString(), std::string(39, 'x')) << "moved when the list grew";
}

TEST(VariantTest, ReadersCheckTheHeldType) {
  DiagnosticsRecorder diagnostics;
  JxLib::ArgumentList args{JxLib::Variant(42), JxLib::Variant(), JxLib::Variant(true)};
  EXPECT_EQ(JxLib::ReadValue<int>(args, 0), 42);
  EXPECT_EQ(JxLib::ReadText(args, 0), "42") << "the text reader accepts any holder";
  EXPECT_EQ(JxLib::ReadText(args, 2), "true");

  // Each of the next five reads fails, returns the default of its type and reports one diagnostic:
  // "content" twice for the empty Variant, "type" twice for the int read as something else, and
  // "index" for position 9 in a list of three. The three reads above add nothing.
  EXPECT_EQ(JxLib::ReadValue<int>(args, 1), 0);
  EXPECT_EQ(JxLib::ReadText(args, 1), "");
  EXPECT_EQ(JxLib::ReadValue<std::vector<int>>(args, 0), std::vector<int>())
      << "an int is never reinterpreted as a vector";
  EXPECT_EQ(JxLib::ReadPointer<CSongInfoBase>(args, 0), nullptr);
  EXPECT_EQ(JxLib::ReadValue<int>(args, 9), 0);
  EXPECT_EQ(diagnostics.seen,
            (std::vector<std::string>{"content", "content", "type", "type", "index"}));
}

// Writes down only the arguments that the tests compare.
class RecordingDownloadObserver : public IDownloadDataObserver {
 public:
  void OnShowList(const std::string& name) override { calls.push_back("OnShowList:" + name); }
  void OnTaskProgress(const std::string& list, int row, int a, int b, int c) override {
    calls.push_back("OnTaskProgress:" + list + ":" + std::to_string(row));
  }
  void OnAllTasksFinished(int kind, const SongSet& finished, const SongSet& failed,
                          int elapsed) override {
    calls.push_back("OnAllTasksFinished:" + std::to_string(finished.size()) + ":" +
                    std::to_string(elapsed));
  }
  void OnPageShow(const std::string& page, bool show) override {
    calls.push_back("OnPageShow:" + page + ":" + (show ? "1" : "0"));
  }
  std::vector<std::string> calls;
};

TEST(ObserverDispatchTest, MessagesReachTheirTypedCallbacks) {
  DiagnosticsRecorder diagnostics;
  RecordingDownloadObserver observer;
  CPlaySongInfo song;
  std::set<CSongInfoBase*> finished{&song};
  // Message 0 passes an int where the callback takes a name, and it arrives as the text "42". The
  // set in message 19 holds one song, which gives the count of 1.
  struct Case {
    int id;
    JxLib::ArgumentList args;
  } cases[] = {
      {0, {JxLib::Variant(42)}},
      {10, {JxLib::Variant("正在下载"), JxLib::Variant(3), JxLib::Variant(1), JxLib::Variant(2),
            JxLib::Variant(3)}},
      {19, {JxLib::Variant(0), JxLib::Variant(finished), JxLib::Variant(std::set<CSongInfoBase*>()),
            JxLib::Variant(61)}},
      {40, {JxLib::Variant("downloademptywnd"), JxLib::Variant(true)}},
      {18, {}},
      {99, {JxLib::Variant(1)}},
  };
  for (Case& c : cases) observer.OnMessage(c.id, c.args);
  EXPECT_EQ(observer.calls,
            (std::vector<std::string>{"OnShowList:42", "OnTaskProgress:正在下载:3",
                                      "OnAllTasksFinished:1:61", "OnPageShow:downloademptywnd:1"}));
  EXPECT_TRUE(diagnostics.seen.empty()) << "ids 18 and 99 are ignored silently";
}

TEST(ObserverDispatchTest, ShortMessagesAreDroppedWithADiagnostic) {
  DiagnosticsRecorder diagnostics;
  RecordingDownloadObserver observer;
  // Message 10 carries five arguments in the test above. With only one, the callback isn't called
  // at all and "count" is reported.
  JxLib::ArgumentList one{JxLib::Variant("正在下载")};
  observer.OnMessage(10, one);
  // Here the argument is present but empty, so the count is right and the call goes ahead with an
  // empty name, reporting "content".
  JxLib::ArgumentList empty_name{JxLib::Variant()};
  observer.OnMessage(0, empty_name);
  EXPECT_EQ(observer.calls, (std::vector<std::string>{"OnShowList:"}))
      << "an empty argument is read as its default";
  EXPECT_EQ(diagnostics.seen, (std::vector<std::string>{"count", "content"}));
}
}  // namespace

/*
 * Tests how messages travel from a sender to the observers registered under a name, either at once
 * by a send or later through the UI loop by a post. Most cases change the set of observers while a
 * message is under way and then compare what each observer recorded. The diagnostic handler
 * catches misuse such as double registration. Observers are plain pointers owned by the tests,
 * which unregister them before they go out of scope.
 */
#include "core/MessageManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "JxLib/Diagnostics.h"
#include "os/UiLoop.h"

namespace {

using std::chrono::milliseconds;

// Stores each message as "id:text", for example "36:DownloadArea", and can run a hook from inside
// the delivery.
class RecordingObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    received.push_back(std::to_string(id) + ":" + JxLib::ReadText(args, 0));
    // The hook runs after the message is stored, so messages sent from within it are listed behind
    // the one that triggered them.
    if (on_message) on_message();
  }

  std::vector<std::string> received;
  std::function<void()> on_message;
};

using Received = std::vector<std::string>;

class MessageManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = JxLib::SetDiagnosticHandler(
        [this](const std::string& expression, const std::string&) {
          diagnostics_.push_back(expression);
        });
  }
  void TearDown() override { JxLib::SetDiagnosticHandler(previous_); }

  static JxLib::ArgumentList Args(const std::string& text) {
    return JxLib::ArgumentList{JxLib::Variant(text)};
  }

  // Declared before manager_, so the loop is constructed first and outlives the manager, which
  // posts through it. The manual clock moves only when a test advances it.
  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  CMessageManager manager_;
  std::vector<std::string> diagnostics_;
  JxLib::DiagnosticHandler previous_;
};

TEST_F(MessageManagerTest, SendReachesEveryObserverOfTheNameBeforeReturning) {
  RecordingObserver first, second, elsewhere;
  manager_.RegisterObserver("moddownloadobserver", &first, 2);
  manager_.RegisterObserver("moddownloadobserver", &second, 2);
  manager_.RegisterObserver("modvipobserver", &elsewhere, 2);

  JxLib::ArgumentList args = Args("DownloadArea");
  manager_.SendObserverMessage("moddownloadobserver", 36, args);

  EXPECT_EQ(first.received, Received{"36:DownloadArea"});
  EXPECT_EQ(second.received, Received{"36:DownloadArea"});
  EXPECT_TRUE(elsewhere.received.empty());
  manager_.UnregisterObserver("moddownloadobserver", &first);
  manager_.UnregisterObserver("moddownloadobserver", &second);
  manager_.UnregisterObserver("modvipobserver", &elsewhere);
}

TEST_F(MessageManagerTest, PostKeepsItsOwnCopyAndFindsObserversAtDelivery) {
  RecordingObserver leaves, stays, joins;
  manager_.RegisterObserver("name", &leaves, 2);
  manager_.RegisterObserver("name", &stays, 2);
  {
    JxLib::ArgumentList args = Args("page");
    manager_.PostObserverMessage("name", 38, 100, args);
    // Changing the argument after the post, and then leaving the block that owns the list, must
    // not affect the delivery, which still carries "page".
    args[0] = JxLib::Variant(std::string("changed"));
  }
  // One observer leaves and one joins between post and delivery. Only those registered when the
  // delay ends count, so leaves gets nothing and joins gets the message.
  manager_.UnregisterObserver("name", &leaves);
  manager_.RegisterObserver("name", &joins, 2);

  loop_.AdvanceBy(milliseconds(99));
  EXPECT_TRUE(stays.received.empty()) << "not before the delay";
  loop_.AdvanceBy(milliseconds(1));

  EXPECT_TRUE(leaves.received.empty());
  EXPECT_EQ(stays.received, Received{"38:page"});
  EXPECT_EQ(joins.received, Received{"38:page"});
  manager_.UnregisterObserver("name", &stays);
  manager_.UnregisterObserver("name", &joins);
}

TEST_F(MessageManagerTest, ObserversChangedDuringASendAreSkippedOrLeftForLater) {
  RecordingObserver first, added;
  auto second = std::make_unique<RecordingObserver>();
  // Runs while the send is still going through the observers. It unregisters and destroys the next
  // one in line, so the manager must not touch that pointer again, and it adds one that has to
  // wait for the next send.
  first.on_message = [&] {
    manager_.UnregisterObserver("name", second.get());
    second.reset();
    manager_.RegisterObserver("name", &added, 2);
  };
  manager_.RegisterObserver("name", &first, 2);
  manager_.RegisterObserver("name", second.get(), 2);

  JxLib::ArgumentList args = Args("x");
  manager_.SendObserverMessage("name", 1, args);

  EXPECT_EQ(first.received, Received{"1:x"});
  EXPECT_TRUE(added.received.empty()) << "the send walks the observers it started with";
  // Without this, the second send would run the hook again and register added twice.
  first.on_message = nullptr;
  manager_.SendObserverMessage("name", 2, args);
  EXPECT_EQ(added.received, Received{"2:x"});
  manager_.UnregisterObserver("name", &first);
  manager_.UnregisterObserver("name", &added);
}

TEST_F(MessageManagerTest, NestedSendsAndRegisteringAnewKeepOneDeliveryPerMessage) {
  RecordingObserver first, second;
  bool nested = false;
  first.on_message = [&] {
    // The inner send reaches first again and so re-enters this hook. The flag lets only the first
    // entry go on; otherwise the sends would recurse without end.
    if (std::exchange(nested, true)) return;
    JxLib::ArgumentList inner = Args("inner");
    manager_.SendObserverMessage("name", 2, inner);
    manager_.UnregisterObserver("name", &second);
    manager_.RegisterObserver("name", &second, 2);
  };
  manager_.RegisterObserver("name", &first, 2);
  manager_.RegisterObserver("name", &second, 2);

  JxLib::ArgumentList args = Args("outer");
  manager_.SendObserverMessage("name", 1, args);

  // Message 1 reaches first, whose hook sends message 2 to both observers and then registers
  // second anew. When the outer send resumes, second counts as a newcomer, so it never sees
  // message 1.
  EXPECT_EQ(first.received, (Received{"1:outer", "2:inner"}));
  EXPECT_EQ(second.received, Received{"2:inner"})
      << "registered anew during the send, it waits for the next message";
  EXPECT_EQ(manager_.ObserverCount("name"), 2);
  manager_.SendObserverMessage("name", 3, args);
  EXPECT_EQ(first.received.back(), "3:outer");
  EXPECT_EQ(second.received, (Received{"2:inner", "3:outer"}));
  // Registering again after unregistering is legitimate and must not be reported as a double
  // registration.
  EXPECT_TRUE(diagnostics_.empty());
  manager_.UnregisterObserver("name", &first);
  manager_.UnregisterObserver("name", &second);
}

TEST_F(MessageManagerTest, SecondRegistrationIsRefused) {
  RecordingObserver observer;
  manager_.RegisterObserver("name", &observer, 2);
  manager_.RegisterObserver("name", &observer, 2);

  JxLib::ArgumentList args = Args("x");
  manager_.SendObserverMessage("name", 5, args);

  EXPECT_EQ(manager_.ObserverCount("name"), 1);
  EXPECT_EQ(observer.received.size(), 1u);
  EXPECT_EQ(diagnostics_, std::vector<std::string>{"registered twice"});
  // One unregistration is enough to clear the name, since the refused second attempt left no entry
  // behind.
  manager_.UnregisterObserver("name", &observer);
  EXPECT_TRUE(manager_.NamesWithObservers().empty());
}

TEST_F(MessageManagerTest, LeftoverObserversAreReportedAndLateDeliveriesDropped) {
  RecordingObserver observer;
  {
    CMessageManager short_lived;
    short_lived.RegisterObserver("modvipobserver", &observer, 2);
    JxLib::ArgumentList args = Args("x");
    // Even with a delay of 0 the post only queues the message, so the manager is destroyed before
    // the loop gets to run it.
    short_lived.PostObserverMessage("modvipobserver", 8, 0, args);
  }
  loop_.RunUntilIdle();

  EXPECT_TRUE(observer.received.empty());
  EXPECT_EQ(diagnostics_, std::vector<std::string>{"observers left"});
}

// Uses no fixture, because the fixture would create a UI loop. Without one a post has nowhere to
// queue its message.
TEST(MessageManagerWithoutLoopTest, PostIsReportedAndDropped) {
  std::vector<std::string> diagnostics;
  JxLib::DiagnosticHandler previous = JxLib::SetDiagnosticHandler(
      [&](const std::string& expression, const std::string&) { diagnostics.push_back(expression); });
  CMessageManager manager;
  JxLib::ArgumentList args;
  manager.PostObserverMessage("name", 0, 0, args);
  JxLib::SetDiagnosticHandler(previous);
  EXPECT_EQ(diagnostics, std::vector<std::string>{"loop"});
}

}  // namespace

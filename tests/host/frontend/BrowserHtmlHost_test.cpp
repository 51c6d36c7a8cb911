/*
 * Puts one embedded view through its life against a host whose browser tab is a recording link.
 * Calls on the view go out as messages in link_, which the tests read back by type; messages from
 * the page come in through the host's OnPageCall and OnPageLoadError and end up in the recording
 * action. View ids tie the two directions together, so a report or call counts only for the view
 * it names.
 */
#include "BrowserHtmlHost.h"

#include <gtest/gtest.h>

#include <memory>

#include "BrowserHtmlView.h"
#include "FakeClientLink.h"
#include "IWebAction.h"
#include "os/UiLoop.h"

namespace frontend {
namespace {

class RecordingAction : public IWebAction {
 public:
  void Web_CallMusic(std::string call, std::string* result) override {
    calls.push_back(call);
    // The hook runs before the result is written, so a test can release the view in the middle of
    // a call while the caller's result string is still to be filled.
    if (on_call) on_call();
    *result = "answer to " + call;
  }
  void Web_LoadError(std::string url) override { load_errors.push_back(url); }

  std::vector<std::string> calls;
  std::vector<std::string> load_errors;
  std::function<void()> on_call;
};

class BrowserHtmlHostTest : public testing::Test {
 protected:
  void SetUp() override {
    view_ = MakeHtmlViewPtr(host_.CreateHtmlView(1));
    view_->SetWebAction(&action_);
    view_->Create(reinterpret_cast<HWND>(7), 0, RECT{10, 20, 110, 220}, 0, 0, 0);
  }

  int ViewId() const { return static_cast<BrowserHtmlView*>(view_.get())->id(); }

  // Members are destroyed in reverse order, so view_ goes first, while the action, host, link and
  // loop it works with still exist. Keep it declared last.
  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  FakeClientLink link_;
  // Maps a local path to a page address by keeping what follows the last backslash, so the netsong
  // path becomes download.html?page=0. A name without a backslash is kept whole, because npos + 1
  // is 0. A path containing "missing" has no address.
  BrowserHtmlHost host_{&link_, [](const std::string& url) -> std::optional<std::string> {
                          if (url.find("missing") != std::string::npos) return std::nullopt;
                          return "http://localhost:1/p/token/" +
                                 url.substr(url.find_last_of('\\') + 1);
                        }};
  RecordingAction action_;
  HtmlViewPtr view_;
};

TEST_F(BrowserHtmlHostTest, AViewFollowsItsPanel) {
  view_->Navigate("C:\\data\\webdata\\netsong\\download.html?page=0", 0);
  view_->Show(true, "");
  view_->SetPos(RECT{30, 40, 230, 140});
  const nlohmann::json state = link_.Of("view").back();
  EXPECT_EQ(state["win"], 7);
  EXPECT_EQ(state["x"], 30);
  EXPECT_EQ(state["w"], 200);
  EXPECT_EQ(state["shown"], true);
  EXPECT_EQ(state["src"], "http://localhost:1/p/token/download.html?page=0&jxnav=1");
  // The rectangle runs from 30 to 230, hence the width of 200 above. Setting the same one again
  // must add no message.
  const size_t sent = link_.sent.size();
  view_->SetPos(RECT{30, 40, 230, 140});
  EXPECT_EQ(link_.sent.size(), sent) << "the channel's alignment timer repeats positions";
  view_->Navigate("C:\\data\\webdata\\netsong\\download.html?page=0", 0);
  EXPECT_EQ(link_.Of("view").back()["src"],
            "http://localhost:1/p/token/download.html?page=0&jxnav=2")
      << "the same page again reloads";
}

// The owner is told on a later loop turn, so Navigate has returned before its error handler can
// run.
TEST_F(BrowserHtmlHostTest, AMissingPageReportsALoadErrorOnALaterTurn) {
  view_->Navigate("C:\\pages\\missing.html", 0);
  EXPECT_TRUE(action_.load_errors.empty()) << "never inside Navigate";
  loop_.RunUntilIdle();
  EXPECT_EQ(action_.load_errors, std::vector<std::string>({"C:\\pages\\missing.html"}));
}

TEST_F(BrowserHtmlHostTest, APageThatNeverGotReadyReportsOnlyItsOwnNavigation) {
  view_->Navigate("a.html", 0);
  host_.OnPageLoadError({{"view", ViewId()}, {"url", "a.html"}});
  view_->Navigate("b.html", 0);
  host_.OnPageLoadError({{"view", ViewId()}, {"url", "a.html"}});
  host_.OnPageLoadError({{"view", 999}, {"url", "b.html"}});
  host_.OnPageLoadError({{"view", ViewId()}});
  EXPECT_EQ(action_.load_errors, std::vector<std::string>({"a.html"}));
}

TEST_F(BrowserHtmlHostTest, APageCallReturnsTheOwnersResult) {
  host_.OnPageCall({{"view", ViewId()}, {"call", 5}, {"text", "DGetSavePosition"}});
  EXPECT_EQ(action_.calls, std::vector<std::string>({"DGetSavePosition"}));
  const nlohmann::json result = link_.Of("callResult").back();
  EXPECT_EQ(result["call"], 5);
  EXPECT_EQ(result["view"], ViewId());
  EXPECT_EQ(result["result"], "answer to DGetSavePosition");
}

TEST_F(BrowserHtmlHostTest, ACallThatReleasesItsViewStillGetsAnAnswer) {
  action_.on_call = [this] { view_.reset(); };
  // The id is written as 1 because ViewId() would go through view_, which is null once the hook
  // has reset it. Call 9 is answered even so, and call 10 no longer reaches the action.
  host_.OnPageCall({{"view", 1}, {"call", 9}, {"text", "DDownload"}});
  EXPECT_EQ(link_.Of("viewGone").size(), 1u);
  EXPECT_EQ(link_.Of("callResult").back()["call"], 9);
  host_.OnPageCall({{"view", 1}, {"call", 10}, {"text", "DDownload"}});
  EXPECT_EQ(link_.Of("callResult").back()["result"], "") << "a released view answers nothing";
  EXPECT_EQ(action_.calls.size(), 1u);
}

// The first call lacks its text; the second has a view and a text of the wrong type and no call
// number. Both still get a callResult, so a page waiting for one is not left hanging.
TEST_F(BrowserHtmlHostTest, BadPageCallsAreAnsweredEmpty) {
  host_.OnPageCall({{"view", ViewId()}, {"call", 1}});
  host_.OnPageCall({{"view", "x"}, {"text", 3}});
  EXPECT_TRUE(action_.calls.empty());
  EXPECT_EQ(link_.Of("callResult").size(), 2u);
}

TEST_F(BrowserHtmlHostTest, ScriptCallsGoToThePage) {
  view_->CallJsFunction("OnSongState", "{\"rid\":1}");
  const nlohmann::json js = link_.Of("js").back();
  EXPECT_EQ(js["view"], ViewId());
  EXPECT_EQ(js["function"], "OnSongState");
  EXPECT_EQ(js["argument"], "{\"rid\":1}");
}

}  // namespace
}  // namespace frontend

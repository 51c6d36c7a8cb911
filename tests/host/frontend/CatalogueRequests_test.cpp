/*
 * Follows a tab's request from OnRequest to the download channel. The requested rids are looked up
 * in the catalogue, the songs found are sent through the message manager, and the channel
 * registered there records their names and the mv flag. An exit request takes the same route, but
 * its answer comes back through a config value that decides whether the quit callback runs. The
 * host services and the channel have to be in place before a request is made.
 */
#include "CatalogueRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeClientLink.h"
#include "IDownloadDataObserver.h"
#include "core/ConfigStore.h"
#include "core/DataManager.h"
#include "core/HostServices.h"
#include "core/MessageManager.h"
#include "datadef/SongInfoBase.h"
#include "host/ConfigManager.h"

namespace frontend {
namespace {

// The channel as the catalogue page reaches it: records the requests (the
// songs read while the send runs) and answers the exit query.
class RecordingChannel : public IDownloadDataObserver {
 public:
  void OnDownloadSongs(const SongList& songs, int reveal, const std::string& source) override {
    Record(songs, false);
  }
  void OnDownloadSongsEx(const SongList& songs, int reveal, const std::string& source,
                         int mv) override {
    Record(songs, mv != 0);
  }
  void OnAppExitQuery() override {
    ++exit_queries;
    // The query returns nothing, so the answer goes into the shared configuration, where the
    // requester looks for it afterwards.
    AfxGetConfigManager()->SetConfigBool("Setting", "IsExitWhenDowning", let_exit);
  }

  // Runs inside a request, as the tab's clicks do under a modal dialog.
  std::function<void()> during_send;
  std::vector<std::vector<std::string>> requests;
  std::vector<bool> mv_flags;
  int exit_queries = 0;
  bool let_exit = false;

 private:
  void Record(const SongList& songs, bool mv) {
    std::vector<std::string> names;
    // Keeps text instead of the song pointers, so the tests can compare it after the send has
    // returned.
    for (CSongInfoBase* song : songs) names.push_back(song->GetRid() + " " + song->GetSongName());
    requests.push_back(names);
    mv_flags.push_back(mv);
    // The request is recorded first, so an outer request stands ahead of any the hook lets
    // through.
    if (during_send) during_send();
  }
};

class CatalogueRequestsTest : public testing::Test {
 protected:
  void SetUp() override {
    core::InstallHostServices(&data_, &messages_, &config_);
    messages_.RegisterObserver("moddownloadobserver", &channel_, 2);
    // Setting the catalogue already sends it to the tab, which is why the listing test makes no
    // request of its own.
    requests_.SetCatalogue({{"music_1", "晴天", "周杰伦", "叶惠美", true},
                            {"music_2", "后来", "刘若英", "我等你", false}});
  }
  void TearDown() override {
    // The channel is taken off the message manager before the services are removed, the reverse of
    // the order in SetUp.
    messages_.UnregisterObserver("moddownloadobserver", &channel_);
    core::RemoveHostServices();
  }

  CDataManager data_;
  CMessageManager messages_;
  CConfigStore config_{":memory:"};
  RecordingChannel channel_;
  FakeClientLink link_;
  int quits_ = 0;
  CatalogueRequests requests_{&link_, [this] { ++quits_; }};
};

TEST_F(CatalogueRequestsTest, ListsTheCatalogueToTheTab) {
  const auto lists = link_.Of("catalogue");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]["songs"][0]["name"], "晴天");
  EXPECT_EQ(lists[0]["songs"][0]["mv"], true);
  EXPECT_EQ(lists[0]["songs"][1]["mv"], false);
}

TEST_F(CatalogueRequestsTest, SendsSongRecordsOfTheRequestedSongs) {
  requests_.OnRequest({{"t", "catalogue"}, {"op", "song"}, {"rids", {"music_2"}}});
  // The unknown rid "nope" and the number 7 are skipped without spoiling the rest, and the songs
  // keep the order of the request.
  requests_.OnRequest({{"t", "catalogue"}, {"op", "songs"}, {"rids", {"music_1", "nope", 7, "music_2"}}});
  requests_.OnRequest({{"t", "catalogue"}, {"op", "mv"}, {"rids", {"music_1"}}});
  // Nothing known: nothing sent.
  requests_.OnRequest({{"t", "catalogue"}, {"op", "songs"}, {"rids", "music_1"}});
  // An operation that is not known sends nothing either, so three of the five requests reach the
  // channel.
  requests_.OnRequest({{"t", "catalogue"}, {"op", "bogus"}});
  using Names = std::vector<std::string>;
  ASSERT_EQ(channel_.requests.size(), 3u);
  EXPECT_EQ(channel_.requests[0], Names({"music_2 后来"}));
  EXPECT_EQ(channel_.requests[1], Names({"music_1 晴天", "music_2 后来"}));
  EXPECT_EQ(channel_.requests[2], Names({"music_1 晴天"}));
  EXPECT_EQ(channel_.mv_flags, std::vector<bool>({false, false, true}));
}

TEST_F(CatalogueRequestsTest, IgnoresRequestsWhileOneRuns) {
  // The nested request for music_1 arrives while music_2 is still being sent and is dropped, not
  // queued.
  channel_.during_send = [this] {
    requests_.OnRequest({{"t", "catalogue"}, {"op", "song"}, {"rids", {"music_1"}}});
  };
  requests_.OnRequest({{"t", "catalogue"}, {"op", "song"}, {"rids", {"music_2"}}});
  channel_.during_send = nullptr;
  // The same request goes through now, which shows that the guard is lifted once the outer send
  // ends. The total is two.
  requests_.OnRequest({{"t", "catalogue"}, {"op", "song"}, {"rids", {"music_1"}}});
  ASSERT_EQ(channel_.requests.size(), 2u);
  EXPECT_EQ(channel_.requests[1][0], "music_1 晴天");
}

TEST_F(CatalogueRequestsTest, ExitsOnlyWhenTheChannelLetsIt) {
  // A stale "yes" of an earlier run does not count.
  config_.SetConfigBool("Setting", "IsExitWhenDowning", true);
  // The channel writes false over the stored true during the query, so the value has to be read
  // after the query, not before. The tab is told the outcome either way.
  requests_.OnRequest({{"t", "catalogue"}, {"op", "exit"}});
  EXPECT_EQ(quits_, 0);
  channel_.let_exit = true;
  requests_.OnRequest({{"t", "catalogue"}, {"op", "exit"}});
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(channel_.exit_queries, 2);
  const auto answers = link_.Of("catalogueExit");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["exit"], false);
  EXPECT_EQ(answers[1]["exit"], true);
}

}  // namespace
}  // namespace frontend

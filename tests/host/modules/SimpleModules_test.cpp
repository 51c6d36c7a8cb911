// The reference host's smaller data modules: what each keeps when it is made
// again on the same data folder, and what it announces to its observers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MessageProbe.h"
#include "SimpleAndroidMgr.h"
#include "SimpleCharge.h"
#include "SimpleDownloadPack.h"
#include "SimpleNetCheck.h"
#include "SimpleNowPlaying.h"
#include "SimplePlayLists.h"
#include "SimpleUpdateWeb.h"
#include "SimpleUser.h"
#include "SimpleVip.h"
#include "TestHost.h"
#include "core/ConfigStore.h"
#include "datadef/LocalResource.h"
#include "datadef/PlaySongInfo.h"

namespace {

namespace fs = std::filesystem;

using modules::SimplePlayLists;

// Puts the modules through a simulated restart: a module is made on the settings store, changed
// and destroyed in an inner scope, then Reopen closes and opens config.db and a new module has to
// find the same state. The inner scope matters, because it ends the modules before the store they
// were made on is destroyed. Announcements are caught by probes that host_ attaches under an
// observer's name. Ids reduces a probe to its message ids, so one comparison checks both which
// messages came and in what order.
std::vector<int> Ids(const MessageProbe& probe) {
  std::vector<int> ids;
  for (const ProbedMessage& message : probe.messages()) ids.push_back(message.id);
  return ids;
}

// A data folder whose settings store can be closed and opened again, as a
// restart of the host does.
class SimpleModulesTest : public testing::Test {
 protected:
  SimpleModulesTest() : data_folder_(host_.temp_dir() + "data-folder") {
    fs::create_directories(data_folder_);
    Reopen();
  }

  void Reopen() {
    // The old store is dropped first. With a plain assignment, make_unique would open the second
    // store on config.db while the first still had it open.
    store_.reset();
    store_ = std::make_unique<CConfigStore>(StorePath());
  }
  std::string StorePath() const { return data_folder_ + "/config.db"; }
  // Reads the raw file instead of asking the store for a key, so a text is found wherever in
  // config.db it lies. A file that cannot be opened reads as an empty string.
  std::string StoreBytes() const {
    std::ifstream file(StorePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  CConfigStore& store() { return *store_; }

  // An empty path leaves the song without a local resource, which is how the tests make a
  // catalogue song. The rid is derived from the name: Song("b", "") gets music_b, the value that
  // the phone and play list tests expect later.
  static CPlaySongInfo Song(const std::string& name, const std::string& path) {
    CPlaySongInfo song;
    song.SetSongName(name);
    song.SetArtist("歌手");
    song.SetRid("music_" + name);
    if (!path.empty()) {
      CLocalResource file;
      file.SetPath(path);
      song.SetLocalRes(&file);
    }
    return song;
  }

  // The order of these members matters: data_folder_ is made from host_.temp_dir(), so host_ has
  // to be built first, and store_ is destroyed before host_ goes.
  TestHost host_;
  std::string data_folder_;
  std::unique_ptr<CConfigStore> store_;
};

TEST_F(SimpleModulesTest, ALoginSurvivesARestartWithANewSessionTokenThatIsNeverStored) {
  MessageProbe& observer = host_.Probe("modUser_2");
  // Declared outside the block because it is compared with the store's bytes, the logs and the
  // next session's token after the first module has gone.
  std::string first_token;
  {
    modules::SimpleUser user(store());
    EXPECT_FALSE(user.IsLoggedIn());
    user.ShowLogin(nullptr, 1, 0, 2, 0, 0);
    JxUserInfo info;
    ASSERT_TRUE(user.GetCurrentUser(info));
    EXPECT_FALSE(info.name.empty()) << "the system user's account by default";
    EXPECT_EQ(info.session_token.size(), 32u);
    first_token = info.session_token;
  }
  EXPECT_EQ(Ids(observer), std::vector<int>{user_events::Login.id});
  EXPECT_EQ(StoreBytes().find(first_token), std::string::npos) << "the token is never stored";
  for (const core::LogRecord& record : host_.logs()) {
    EXPECT_EQ(record.text.find(first_token), std::string::npos) << record.text;
  }

  Reopen();
  {
    modules::SimpleUser user(store());
    JxUserInfo info;
    ASSERT_TRUE(user.GetCurrentUser(info)) << "who is logged in survives";
    EXPECT_NE(info.session_token, first_token) << "each session has its own token";
    EXPECT_EQ(info.session_token.size(), 32u);
    user.Logout();
    EXPECT_FALSE(user.IsLoggedIn());
  }
  // The probe was not cleared, so the list still begins with the first Login. That there is just
  // one shows that restoring a stored login at construction announces nothing.
  EXPECT_EQ(Ids(observer), (std::vector<int>{user_events::Login.id, user_events::Logout.id}));

  Reopen();
  // The account name goes straight into the store before the module is made, and Login with an
  // empty name then takes it instead of the system user's.
  store().SetConfigString("jxhost.user", "account", "listener", true);
  modules::SimpleUser user(store());
  EXPECT_FALSE(user.IsLoggedIn()) << "a logout survives too";
  user.Login("");
  JxUserInfo info;
  ASSERT_TRUE(user.GetCurrentUser(info));
  EXPECT_EQ(info.name, "listener") << "the configured account";
  // A second module on the same open store, while the first still lives, has to find the login and
  // arrive at the same uid.
  modules::SimpleUser again(store());
  JxUserInfo same;
  ASSERT_TRUE(again.GetCurrentUser(same));
  EXPECT_EQ(same.uid, info.uid) << "an account keeps its user id";
}

TEST_F(SimpleModulesTest, MembershipUnlocksLosslessAndAccelerationAndSurvivesARestart) {
  // Format numbers as GetFormatRight takes them. Without membership 2 gives 0 while 8 and 15 give
  // 1; once VipNotice8 has made a member, 8 gives 0 as well.
  constexpr int kMp3 = 2;
  constexpr int kLossless = 8;
  constexpr int kVideo = 15;
  MessageProbe& observer = host_.Probe("modvipobserver");
  {
    modules::SimpleVip vip(store());
    EXPECT_FALSE(vip.IsVipUser());
    EXPECT_EQ(vip.GetFormatRight(kMp3), 0);
    EXPECT_EQ(vip.GetFormatRight(kLossless), 1) << "the VIP guide is needed";
    EXPECT_EQ(vip.GetFormatRight(kVideo), 1);
    EXPECT_FALSE(vip.SwitchAccelerateOn()) << "acceleration is for members";
    EXPECT_FALSE(vip.IsVipAccelerateOn());

    // The module asks for the guide with message 8; the guide makes a member.
    host_.vip_events().VipNotice8(kVipNoticeGuide, 0);
    EXPECT_TRUE(vip.IsVipUser());
    EXPECT_EQ(vip.GetFormatRight(kLossless), 0);
    EXPECT_TRUE(vip.SwitchAccelerateOn());
  }
  // The probe listens as modvipobserver, so these phone_events ids stand for the calls named in
  // the failure texts and not for anything a phone did. The single PhoneDisconnect message also
  // shows that the refused switch before it announced nothing.
  EXPECT_EQ(observer.WithId(phone_events::PhoneNotice0.id).size(), 1u) << "OnVipInfoChanged once";
  ASSERT_EQ(observer.WithId(phone_events::PhoneDisconnect.id).size(), 1u);
  EXPECT_EQ(observer.WithId(phone_events::PhoneDisconnect.id)[0].Text(0), "true") << "OnVipAccelerateChanged(true)";

  Reopen();
  modules::SimpleVip vip(store());
  EXPECT_TRUE(vip.IsVipUser());
  EXPECT_TRUE(vip.IsVipAccelerateOn());
  // Acceleration was just seen to be on after the restart, so finding it off next is the work of
  // this call and not of a lost setting.
  vip.SetVipUser(false);
  EXPECT_FALSE(vip.IsVipAccelerateOn()) << "leaving ends the acceleration";
}

// Three modules write to one store here, so finding their values again also shows that they do not
// overwrite one another's settings.
TEST_F(SimpleModulesTest, SwitchesAndSourcesSurviveARestart) {
  {
    modules::SimpleCharge charge(store());
    EXPECT_FALSE(charge.IsChargeEnabled()) << "downloads open the native dialog by default";
    charge.SetChargeEnabled(true);
    modules::SimpleNetCheck net(store());
    EXPECT_TRUE(net.IsConnected());
    net.SetConnected(false);
    modules::SimpleDownloadPack pack(store());
    pack.SetPackSource("歌单:周末", 1);
  }

  Reopen();
  modules::SimpleCharge charge(store());
  EXPECT_TRUE(charge.IsChargeEnabled());
  modules::SimpleNetCheck net(store());
  EXPECT_FALSE(net.IsConnected());
  modules::SimpleDownloadPack pack(store());
  EXPECT_EQ(pack.source(), "歌单:周末");

  // Attached after the modules are rebuilt, so it sees just the two calls that follow. The
  // restored state is disconnected, which makes the first SetConnected(true) a change and the
  // second none.
  MessageProbe& net_observer = host_.Probe("modsyslist_4");
  net.SetConnected(true);
  net.SetConnected(true);
  ASSERT_EQ(net_observer.messages().size(), 1u) << "only a change is announced";
  EXPECT_EQ(net_observer.messages()[0].Text(0), "true");
}

TEST_F(SimpleModulesTest, ThePhoneConnectsToItsFolderAndStaysConnectedWhileTheFolderIsThere) {
  const std::string phone_folder = data_folder_ + "/phone";
  MessageProbe& observer = host_.Probe("modandroidmgrobserver");
  CPlaySongInfo local = Song("a", "/music/a.mp3");
  CPlaySongInfo catalogue = Song("b", "");
  {
    modules::SimpleAndroidMgr phone(store(), phone_folder);
    JxDeviceInfo device;
    EXPECT_FALSE(phone.GetDeviceInfo(device));
    EXPECT_EQ(phone.GetPhoneState(), 0);
    ASSERT_TRUE(phone.Connect());
    EXPECT_TRUE(fs::is_directory(phone_folder));
    EXPECT_EQ(phone.GetPhoneState(), 1);
    ASSERT_TRUE(phone.GetDeviceInfo(device));
    EXPECT_NE(device.device_flag, 0) << "a phone that can take downloads";
    EXPECT_TRUE(phone.IsDeviceAttached());
    EXPECT_TRUE(phone.IsCheckMode());
    EXPECT_EQ(Ids(observer), (std::vector<int>{phone_events::PhoneStatusChanged.id,
                                                phone_events::PhoneConnectChanged.id}));

    // The selection is a set of strings: a song with a local file is entered by its path, one
    // without by its rid. After these two calls the local path alone is left, since the null
    // pointer adds nothing and the catalogue song was reported with false. Reporting it with true
    // further down enters music_b.
    phone.AddCopySelection({&local, &catalogue, nullptr});
    phone.ReportSongs({&catalogue}, false);
    EXPECT_EQ(phone.copy_selection(), std::set<std::string>{"/music/a.mp3"});
    phone.ResetCopySelection();
    EXPECT_TRUE(phone.copy_selection().empty());
    phone.ReportSongs({&catalogue}, true);
    EXPECT_EQ(phone.copy_selection(), std::set<std::string>{"music_b"});
  }

  Reopen();
  {
    // The folder passed in differs from the stored one; if they were equal, the check on
    // device_folder() could not tell a restored folder from the argument.
    modules::SimpleAndroidMgr phone(store(), "/elsewhere");
    EXPECT_EQ(phone.GetPhoneState(), 1) << "still plugged in";
    EXPECT_EQ(phone.device_folder(), phone_folder) << "the phone keeps its folder";
    phone.AddCopySelection({&local});
    // Leaves in the probe just what Disconnect sends. Message 1 is then PhoneStatusChanged, and
    // its text "0" is the state that GetPhoneState gives for no phone.
    observer.Clear();
    phone.Disconnect();
    EXPECT_TRUE(phone.copy_selection().empty());
    EXPECT_EQ(Ids(observer), (std::vector<int>{phone_events::PhoneDisconnect.id,
                                                phone_events::PhoneStatusChanged.id,
                                                phone_events::PhoneConnectChanged.id}));
    EXPECT_EQ(observer.messages()[1].Text(0), "0");
    // Connecting again stores the phone as plugged in, so the last part tests a folder that
    // vanished and not a disconnect that was remembered.
    ASSERT_TRUE(phone.Connect());
  }

  Reopen();
  fs::remove_all(phone_folder);
  modules::SimpleAndroidMgr unplugged(store(), phone_folder);
  EXPECT_EQ(unplugged.GetPhoneState(), 0) << "a folder that went away is an unplugged phone";
}

TEST_F(SimpleModulesTest, APhoneWithoutARoomForItsFolderDoesNotConnect) {
  std::ofstream(data_folder_ + "/file") << "not a folder";
  // Neither folder can be made: the first path is empty, and the second lies beneath
  // data_folder_/file, which is a regular file. Connect has to return false and leave the state at
  // 0.
  for (const std::string& folder : {std::string(), data_folder_ + "/file/phone"}) {
    modules::SimpleAndroidMgr phone(store(), folder);
    EXPECT_FALSE(phone.Connect()) << folder;
    EXPECT_EQ(phone.GetPhoneState(), 0);
  }
}

TEST_F(SimpleModulesTest, PlayListsKeepTheirSongsInOrderAcrossARestart) {
  CPlaySongInfo a = Song("a", "/music/a.mp3");
  CPlaySongInfo b = Song("b", "");
  CPlaySongInfo c = Song("c", "/music/c.flac");
  {
    SimplePlayLists lists(store());
    EXPECT_EQ(lists.GetListNames("列表组1"), std::vector<std::string>{"默认列表"});
    EXPECT_EQ(lists.GetListNames("列表组2"), std::vector<std::string>{"我的收藏"});
    // The result is the index where the songs were placed. With -1 they go to the end, so a and b
    // in an empty list give 0. Putting c at 1 makes a, c, b; index 99 lies past those three songs,
    // so the next a lands at 3 and the list reads a, c, b, a.
    EXPECT_EQ(lists.AddSongsToList("列表组1", "默认列表", {&a, &b}, -1, 1), 0);
    EXPECT_EQ(lists.AddSongsToList("列表组1", "默认列表", {&c}, 1, 1), 1) << "inserted";
    EXPECT_EQ(lists.AddSongsToList("列表组1", "默认列表", {&a}, 99, 1), 3) << "at the end";
    // The group has no list of this name yet; adding a song to it creates it, and it is listed
    // after the default one.
    EXPECT_EQ(lists.AddSongsToList("列表组2", "新建列表", {&b}, -1, 1), 0);
    lists.SelectList("列表组2", "新建列表");
    lists.SelectList("列表组2", "没有的列表");
  }

  Reopen();
  SimplePlayLists lists(store());
  EXPECT_EQ(lists.GetListNames("列表组2"), (std::vector<std::string>{"我的收藏", "新建列表"}));
  std::vector<std::string> names;
  for (const SimplePlayLists::Song& song : lists.GetSongs("列表组1", "默认列表"))
    names.push_back(song.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "b", "a"}));
  EXPECT_EQ(lists.GetSongs("列表组1", "默认列表")[1].path, "/music/c.flac");
  EXPECT_EQ(lists.GetSongs("列表组2", "新建列表")[0].rid, "music_b");
  EXPECT_EQ(lists.GetSelectedList("列表组2"), "新建列表") << "an unknown list is not selected";
}

TEST_F(SimpleModulesTest, ADamagedStoreOfPlayListsGivesTheDefaultGroups) {
  // The damage sits at a different depth each time: text that is no JSON, an array instead of an
  // object, an object without the groups, a group that is a number, and a list whose name is a
  // number. Any of them has to give both default groups and exactly one diagnostic, so the records
  // are cleared in each round.
  for (const char* stored : {"{not json", "[]", "{}", "{\"列表组1\": 5}",
                             "{\"列表组1\": {\"lists\": [{\"name\": 7}]}}"}) {
    store().SetConfigString("jxhost.playlists", "groups", stored, true);
    host_.ClearRecords();
    SimplePlayLists lists(store());
    EXPECT_EQ(lists.GetListNames("列表组1"), std::vector<std::string>{"默认列表"}) << stored;
    EXPECT_EQ(lists.GetListNames("列表组2"), std::vector<std::string>{"我的收藏"}) << stored;
    EXPECT_EQ(host_.diagnostics().size(), 1u) << stored;
  }
}

TEST_F(SimpleModulesTest, WhatPlaysIsKeptAndABadIndexPlaysNothing) {
  CPlaySongInfo a = Song("a", "/music/a.mp3");
  {
    SimplePlayLists lists(store());
    lists.AddSongsToList("列表组1", "默认列表", {&a}, -1, 1);
    modules::SimpleNowPlaying now_playing(store(), lists);
    EXPECT_EQ(now_playing.GetPlaying().index, -1);
    // The list holds one song, so index 0 plays, index 1 is one past the end, and the third call
    // names a list that does not exist. The two bad calls account for the two diagnostics, and
    // what is read after the restart must still be the first call's choice.
    now_playing.PlayList("列表组1", "默认列表", 0, 0);
    now_playing.PlayList("列表组1", "默认列表", 1, 0);
    now_playing.PlayList("列表组1", "没有的列表", 0, 0);
    EXPECT_EQ(host_.diagnostics().size(), 2u);
  }
  Reopen();
  // Declared before now_playing, which is built on it, and so destroyed after it.
  SimplePlayLists lists(store());
  modules::SimpleNowPlaying now_playing(store(), lists);
  const modules::SimpleNowPlaying::Playing playing = now_playing.GetPlaying();
  EXPECT_EQ(playing.group, "列表组1");
  EXPECT_EQ(playing.list, "默认列表");
  EXPECT_EQ(playing.index, 0);
}

TEST_F(SimpleModulesTest, APageUpdateCopiesTheHostsSetAndRefusesOtherPlaces) {
  const fs::path pages = fs::path(host_.temp_dir()) / "web";
  fs::create_directories(pages / "netsong" / "img");
  std::ofstream(pages / "netsong" / "download_single.html") << "<p>new</p>";
  std::ofstream(pages / "netsong" / "img" / "a.png") << "png";
  std::ofstream(pages / "secret.txt") << "not a page set";
  // The target already holds an older page, so the copy has to replace files and not skip those
  // that exist. The image checks that subfolders are copied as well.
  const fs::path target = fs::path(host_.temp_dir()) / "cache" / "netsong";
  fs::create_directories(target);
  std::ofstream(target / "download_single.html") << "<p>old</p>";
  {
    modules::SimpleUpdateWeb update(store(), pages.string());
    update.UpdateWebPages("netsong", target.string(), 1);
    // None of these names a set: three lead to the pages folder itself or above it, one is empty,
    // and one has no folder behind it. "../web" resolves to a folder that does exist, so a mere
    // check for existence would accept it. The target must not even be created.
    for (const char* name : {"..", ".", "../web", "", "missing"})
      update.UpdateWebPages(name, (fs::path(host_.temp_dir()) / "other").string(), 1);
  }
  std::ifstream copied(target / "download_single.html");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "<p>new</p>");
  EXPECT_TRUE(fs::exists(target / "img" / "a.png"));
  EXPECT_FALSE(fs::exists(fs::path(host_.temp_dir()) / "other")) << "only named sets are copied";

  Reopen();
  modules::SimpleUpdateWeb update(store(), pages.string());
  EXPECT_EQ(update.PublishedFolder("netsong"), target.string());
}

}  // namespace

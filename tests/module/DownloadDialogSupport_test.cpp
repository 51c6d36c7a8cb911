#include "dialogs/DownloadDialogSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <string>
#include <vector>

#include "IVIPDataObserver.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "jxlib/JxPath.h"
#include "jxlib/Path.h"
#include "ui/JxMessageBox.h"

namespace {

class DownloadDialogSupportTest : public testing::Test {
 protected:
  std::string Folder(const std::string& name) { return host.temp_dir() + name + "/"; }
  // Takes the folder by value, so the resolved path that ValidateSavePath writes back is lost
  // here. Tests that look at that result call ValidateSavePath directly.
  bool Validate(std::string folder) { return ValidateSavePath(nullptr, folder); }

  TestHost host;
};

TEST_F(DownloadDialogSupportTest, PageFolderFallsBackToTheDataFolderAndRepublishes) {
  // Five seconds into day 20000, so the stored day below also shows that the seconds are divided
  // down to whole days.
  host.SetWallSeconds(86400 * 20000 + 5);
  CDialogPageFolder folder;
  const std::string expected = GetJxPath(kJxPathData) + "webdata/netsong";
  // Nothing is configured yet, so the lookup falls back to the data folder. The page is missing
  // there too, which is what triggers the single UpdateWebPages call.
  EXPECT_EQ(folder.GetDialogPagePath("download_single.html"),
            expected + "/download_single.html");
  ASSERT_EQ(host.update_web().Count("UpdateWebPages"), 1);
  EXPECT_EQ(host.update_web().Last("UpdateWebPages")->Text(),
            "UpdateWebPages(netsong," + expected + ",1)");
  // The fallback is written back to the configuration, so a later reader finds the same folder
  // together with the day of the update.
  std::string stored;
  host.config().GetConfigString("netsong", "htmlpath", stored, "");
  EXPECT_EQ(stored, expected);
  int day = 0;
  host.config().GetConfigInt("netsong", "htmlupdateday", day, 0);
  EXPECT_EQ(day, 20000);
}

TEST_F(DownloadDialogSupportTest, PageFolderFromConfigIsTrimmedCachedAndLeftAloneWhenComplete) {
  const std::string pages = Folder("pages");
  ASSERT_TRUE(Dir::CreateDirectory(pages));
  std::FILE* file = std::fopen((pages + "download_single.html").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // The blanks around the path have to be trimmed, and since the folder already ends in a slash no
  // second one may be added.
  host.config().SetConfigString("netsong", "htmlpath", "  " + pages + " ", false);

  CDialogPageFolder folder;
  EXPECT_EQ(folder.GetDialogPagePath("download_single.html"), pages + "download_single.html");
  // The query of an MV page is not part of the file name.
  EXPECT_EQ(folder.GetDialogPagePath("download_single.html?downtype=mv"),
            pages + "download_single.html?downtype=mv");
  // The configuration changes after the first lookup; the same object must go on answering with
  // the old folder, while a new object further down picks up the new one.
  host.config().SetConfigString("netsong", "htmlpath", Folder("other"), false);
  EXPECT_EQ(folder.GetDialogPagePath("download_single.html"), pages + "download_single.html")
      << "the folder is read once";
  EXPECT_FALSE(host.update_web().Called("UpdateWebPages"));

  CDialogPageFolder second;
  EXPECT_EQ(second.GetDialogPagePath("x.html"), Folder("other") + "x.html")
      << "each cache reads the folder itself";
  EXPECT_EQ(host.update_web().Count("UpdateWebPages"), 1) << "x.html is missing there";
}

TEST_F(DownloadDialogSupportTest, FormatFileSize) {
  // The unit changes at 1048576 bytes. One byte less is 1023.999 KB and shows as 1023, so
  // kilobytes are cut, not rounded. Megabytes have two decimals at 3 MB but one from 10 MB on, and
  // they do round: 4294967295 bytes is 4095.999999 MB and shows as 4096.0.
  struct Case {
    std::uint32_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 KB"},          {500 * 1024, "500 KB"},       {1048575, "1023 KB"},
      {1048576, "1.00 MB"}, {3 * 1048576, "3.00 MB"},     {10 * 1048576, "10.0 MB"},
      {50 * 1048576, "50.0 MB"}, {4294967295u, "4096.0 MB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFileSize(c.bytes), c.text) << c.bytes;
}

TEST_F(DownloadDialogSupportTest, ChargeKbpsForFormat) {
  // Indexed by format id, so a new id needs both a new entry here and a higher loop bound. 128 is
  // also the answer for -1, which is no valid index.
  const int expected[] = {128, 96, 128, 128, 128, 192, 320, 48, 1000, 128, 487, 977, 128};
  for (int id = 0; id <= 12; ++id) EXPECT_EQ(ChargeKbpsForFormat(id), expected[id]) << id;
  EXPECT_EQ(ChargeKbpsForFormat(-1), 128);
}

TEST_F(DownloadDialogSupportTest, ReportDownloadChargeNamesTheSongAndBitrate) {
  CPlaySongInfo song;
  song.SetRid("music_7");
  ReportDownloadCharge(&song, 6);
  EXPECT_EQ(host.charge().Last("ReportCharge")->Text(), "ReportCharge(download,,music_7,320,audio)");
  host.RemoveModule("modUser_3");
  // Neither of these two calls may add a report: modUser_3 is gone for both, and the second has no
  // song either. The count therefore stays at the one report made above.
  ReportDownloadCharge(&song, 6);
  ReportDownloadCharge(nullptr, 6);
  EXPECT_EQ(host.charge().Count("ReportCharge"), 1);
}

TEST_F(DownloadDialogSupportTest, ValidateSavePathTellsWhyNot) {
  EXPECT_FALSE(Validate("  "));
  ASSERT_EQ(host.os().boxes().size(), 1u);
  EXPECT_EQ(host.os().last_box()->text, "请选择歌曲保存目录。");
  EXPECT_EQ(host.os().last_box()->height, 130);
  EXPECT_EQ(host.os().last_box()->caption, "Jx提示");

  const std::string missing = Folder("new/inner");
  // Any folder that is missing leads to a question, and this answer turns it down: the check fails
  // and the folder must not have been made.
  host.os().AnswerNextBox(1);
  EXPECT_FALSE(Validate(missing)) << "declined";
  EXPECT_EQ(host.os().last_box()->text,
            "您输入的文件夹好像不存在，在所选位置创建此文件夹？\n" + missing);
  EXPECT_EQ(host.os().last_box()->type, 3u);
  EXPECT_EQ(host.os().last_box()->width, 300);
  EXPECT_EQ(host.os().last_box()->height, 149);
  EXPECT_FALSE(Dir::IsDirectory(missing));

  host.os().AnswerNextBox(kJxAnswerFirstButton);
  // The leading blank is trimmed, and both missing levels, new and inner, are created by one
  // agreement.
  EXPECT_TRUE(Validate(" " + missing));
  EXPECT_TRUE(Dir::IsDirectory(missing));
  // Three boxes so far: the notice for the blank name, the declined question and the accepted one.
  EXPECT_EQ(host.os().boxes().size(), 3u);
  EXPECT_TRUE(Validate(missing));
  EXPECT_EQ(host.os().boxes().size(), 3u) << "an existing writable folder asks nothing";
}

TEST_F(DownloadDialogSupportTest, ValidateSavePathResolvesTheFolderBeforeAskingAndKeepsIt) {
  const std::string root = host.temp_dir();
  // Each given path is paired with its form after trimming and after "//", "." and ".." are worked
  // out. In the first row the two ".." cancel a and then music, leaving elsewhere directly under
  // the root. The last row has no closing slash and must not gain one.
  struct Case {
    std::string given;
    std::string resolved;
  } cases[] = {
      {root + "music/a/../../elsewhere/", root + "elsewhere/"},
      {" " + root + "music//./pop/ ", root + "music/pop/"},
      {root + "音乐/周杰伦/专辑/2003/叶惠美/", root + "音乐/周杰伦/专辑/2003/叶惠美/"},
      {root + "d/e/f/g/h/i/j/k/l/m/n/o/p", root + "d/e/f/g/h/i/j/k/l/m/n/o/p"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.given);
    host.os().AnswerNextBox(kJxAnswerFirstButton);
    ASSERT_TRUE(ValidateSavePath(nullptr, c.given));
    EXPECT_EQ(host.os().last_box()->text,
              "您输入的文件夹好像不存在，在所选位置创建此文件夹？\n" + c.resolved);
    EXPECT_EQ(c.given, c.resolved) << "the caller stores and uses the resolved folder";
    EXPECT_TRUE(Dir::IsDirectory(c.resolved));
  }
  // The folder a occurs only in the part that ".." cancels, so creating the path as typed, level
  // by level, would leave it behind.
  EXPECT_FALSE(Dir::IsDirectory(root + "music/a")) << "nothing made on the way";
}

TEST_F(DownloadDialogSupportTest, ValidateSavePathRefusesControlCharacters) {
  const std::string root = host.temp_dir();
  // The explicit length is needed because a string built from the bare literal would end at the
  // embedded null. The 10 characters are the 9 written ones plus the literal's own terminating
  // null.
  for (std::string given : {root + std::string("cut\0/rest", 10), root + "tab\there",
                            root + "line\nbreak/", root + "bell\x07"}) {
    const std::string before = given;
    EXPECT_FALSE(ValidateSavePath(nullptr, given));
    EXPECT_EQ(host.os().last_box()->text, "您选择的文件夹不能写入，换个文件夹试试。");
    EXPECT_EQ(given, before);
  }
  // A path cut short at the null would have produced this entry.
  EXPECT_FALSE(Dir::IsExistFile(root + "cut"));
  EXPECT_TRUE(host.os().boxes().size() == 4u) << "no folder question for a refused name";
}

// A page may send any folder text: what cannot name a folder under an
// absolute root is refused before anything is asked or made.
TEST_F(DownloadDialogSupportTest, ValidateSavePathRefusesFoldersThatWouldLandElsewhere) {
  const std::string root = host.temp_dir();
  const std::string long_name(256, 'a');
  // Grown from parts of 200 bytes, each an acceptable length, so that the total above 4096 is the
  // one reason for refusing it.
  std::string long_path = root;
  while (long_path.size() <= 4096) long_path += std::string(200, 'b') + "/";
  // Grouped by reason: relative paths and a drive path, names of 256 bytes, a path that is too
  // long, and byte sequences that are not valid UTF-8.
  const std::string refused[] = {
      "../escape",
      "music/../../up",
      "relative/folder",
      "D:\\Music\\Pop",
      root + long_name,
      root + long_name + "/inner",
      long_path,
      root + "bad\xff\xfe",
      root + "cut\xe9\x9f",
      root + "\xd2\xf4\xc0\xd6",
      root + "overlong\xc0\xaf",
      root + "surrogate\xed\xa0\x80",
  };
  for (std::string given : refused) {
    SCOPED_TRACE(given.substr(0, 80));
    const std::string before = given;
    const size_t boxes = host.os().boxes().size();
    // A yes is waiting, so a folder question asked by mistake would be accepted and leave a folder
    // for the checks after the loop to find.
    host.os().AnswerNextBox(kJxAnswerFirstButton);
    EXPECT_FALSE(ValidateSavePath(nullptr, given));
    ASSERT_EQ(host.os().boxes().size(), boxes + 1) << "one box, no folder question";
    EXPECT_EQ(host.os().last_box()->text, "您选择的文件夹不能写入，换个文件夹试试。");
    EXPECT_EQ(given, before);
  }
  // These relative names would have landed in or above the working directory, outside the host's
  // temporary folder.
  EXPECT_FALSE(Dir::IsExistFile("escape") || Dir::IsExistFile("../escape") ||
               Dir::IsExistFile("up") || Dir::IsExistFile("relative") || Dir::IsExistFile("D:"));
  // A name of 256 bytes cut to the limit would show up here; the next check would find a long path
  // whose first level was made before the refusal.
  EXPECT_FALSE(Dir::IsExistFile(root + long_name.substr(0, 255)));
  EXPECT_FALSE(Dir::IsExistFile(root + std::string(200, 'b')));

  std::string longest = root + std::string(255, 'c') + "/";
  host.os().AnswerNextBox(kJxAnswerFirstButton);
  EXPECT_TRUE(ValidateSavePath(nullptr, longest)) << "a name of 255 bytes is fine";
  // With /t/r/ as the root this is /t/r/x/../../r/y: the first ".." cancels x, the second leaves
  // r, and the path then comes back in through r's own name. Climbing above the root is therefore
  // allowed as long as the given path is absolute.
  std::string above = root + "x/../../" + Dir::GetShortFileName(root) + "/y";
  host.os().AnswerNextBox(kJxAnswerFirstButton);
  ASSERT_TRUE(ValidateSavePath(nullptr, above));
  EXPECT_EQ(above, root + "y") << "\"..\" resolves inside the absolute folder given";
}

TEST_F(DownloadDialogSupportTest, ValidateSavePathRefusesWhatCannotBeCreatedOrWritten) {
  const std::string file_path = host.temp_dir() + "plain";
  std::FILE* file = std::fopen(file_path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  host.os().AnswerNextBox(kJxAnswerFirstButton);
  // The parent is a plain file, so creating the folder fails even though the user agrees to it.
  EXPECT_FALSE(Validate(file_path + "/sub"));
  EXPECT_EQ(host.os().last_box()->text, "您选择的文件夹不能写入，换个文件夹试试。");

  const std::string locked = Folder("locked");
  ASSERT_TRUE(Dir::CreateDirectory(locked));
  chmod(locked.c_str(), 0500);
  if (!Dir::CanWriteInFolder(locked)) {  // root writes anywhere
    EXPECT_FALSE(Validate(locked));
    EXPECT_EQ(host.os().last_box()->text, "您选择的文件夹不能写入，换个文件夹试试。");
  }
  chmod(locked.c_str(), 0700);
}

TEST_F(DownloadDialogSupportTest, CheckQualityRightByState) {
  // Level 2 now stands for format 6, which is why the rights below are set and asked for under 6.
  host.download().SetRightFormat(2, 6);
  CPlaySongInfo song;
  // A vip_message of -1 means that no message may be sent. States 0 and 5 allow the download, 1
  // refuses with message 8, and 2 and 3 refuse with message 9. The last row has state 1 as well
  // but no user right, and there the refusal must stay silent.
  struct Case {
    int state;
    bool user_right;
    bool allowed;
    int vip_message;
  } cases[] = {{0, true, true, -1}, {1, true, false, 8}, {2, true, false, 9},
               {3, true, false, 9}, {5, true, true, -1}, {1, false, false, -1}};
  for (const Case& c : cases) {
    MessageProbe& vip = host.Probe("modvipobserver");
    vip.Clear();
    host.vip().format_rights[6] = c.state;
    host.user().download_right = c.user_right;
    EXPECT_EQ(CheckQualityRight(2, &song), c.allowed) << c.state;
    EXPECT_EQ(host.user().Last("CheckDownloadRight")->Text(), "CheckDownloadRight(6,1)");
    // The messages are looked at after the loop has drained, so a posted one has arrived and an
    // empty list really means none was sent.
    host.RunUntilIdle();
    if (c.vip_message < 0) {
      EXPECT_TRUE(vip.messages().empty()) << c.state;
      continue;
    }
    ASSERT_EQ(vip.messages().size(), 1u) << c.state;
    const ProbedMessage& m = vip.messages()[0];
    EXPECT_EQ(m.id, c.vip_message);
    if (c.vip_message == 8) {
      EXPECT_EQ(*m.args[0].As<VipNoticeCode>(), kVipNoticeGuide);
      EXPECT_EQ(*m.args[1].As<int>(), 0);
    } else {
      EXPECT_EQ(*m.args[0].As<CSongInfoBase*>(), &song);
      EXPECT_EQ(static_cast<int>(*m.args[1].As<SongFileType>()), 6);
    }
  }
}

TEST_F(DownloadDialogSupportTest, ClassifySongsLeavesOutDownloadedAndRestartsQueued) {
  CSongInfoBase* a = host.download().NewSong("a", "", "music_a");
  CSongInfoBase* b = host.download().NewSong("b", "", "music_b");
  CSongInfoBase* c = host.download().NewSong("c", "", "music_c");
  host.download().SetDownloaded("music_a", 2, a);
  host.download().SetQueued("music_b", 2, 7);
  // One level applies to the whole list. Song a is already there at level 2 and is left out, b is
  // queued at row 7 and restarted, and c remains with position 3, counted from 1 in the given
  // list.
  SongClassification one_level = ClassifySongs({a, b, c}, {2});
  EXPECT_EQ(one_level.to_download, (std::vector<CSongInfoBase*>{c}));
  EXPECT_EQ(one_level.positions, (std::vector<int>{3}));
  EXPECT_EQ(host.download().Last("StartTasks")->Text(), "StartTasks(7,正在下载)");

  // With one level per song, a is asked for at 1 and b at 3. Their level 2 entries do not match,
  // so nothing is left out.
  SongClassification per_song = ClassifySongs({a, b, c}, {1, 3, 2});
  EXPECT_EQ(per_song.to_download, (std::vector<CSongInfoBase*>{a, b, c}));
  EXPECT_EQ(per_song.positions, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(per_song.levels, (std::vector<int>{1, 3, 2}));

  // Levels are matched by place: the null song uses up level 3, and c, the third, has none left.
  // Both are dropped with a diagnostic.
  SongClassification short_levels = ClassifySongs({a, nullptr, c}, {1, 3});
  EXPECT_EQ(short_levels.to_download, (std::vector<CSongInfoBase*>{a}));
  EXPECT_EQ(host.diagnostics().size(), 2u) << "a null song and a song without a level";
}

TEST_F(DownloadDialogSupportTest, UserQueryCarriesTheSessionTokenEncoded) {
  EXPECT_EQ(BuildUserQuery(true).rfind("devid=", 0), 0u);
  EXPECT_EQ(BuildUserQuery(true).find('&'), std::string::npos);

  host.user().logged_in = true;
  // The values hold characters that would break a query if left as they are: a space, "&" and "=".
  // The session number is above 2147483647, so printing it as a signed 32-bit value would turn it
  // negative.
  host.user().user = JxUserInfo{42, "张 三", "tok&en=1", 4000000000u, "小张"};
  const std::string query = BuildUserQuery(false);
  // The device id is not known to the test, so it is cut out of the result, 7 being the length of
  // "&devid=", and put back into the expected text.
  const std::string device = query.substr(query.find("&devid=") + 7);
  EXPECT_EQ(query, "uid=42&name=%E5%BC%A0+%E4%B8%89&pwd=tok%26en%3D1&sid=4000000000&devid=" +
                       device);
  EXPECT_FALSE(device.empty());
  EXPECT_EQ(BuildUserQuery(true), query + "&nickname=%E5%B0%8F%E5%BC%A0");
  // The token must not reach the log. Its first three letters are searched for because they look
  // the same before and after encoding.
  for (const auto& record : host.logs()) EXPECT_EQ(record.text.find("tok"), std::string::npos);
}

TEST_F(DownloadDialogSupportTest, JoinRids) {
  CPlaySongInfo a, b;
  a.SetRid("music_1");
  b.SetRid("music_2");
  EXPECT_EQ(JoinRids({&a, &b}), "RID:music_1,music_2");
  // A skipped null must not leave a stray comma behind.
  EXPECT_EQ(JoinRids({nullptr, &b}), "RID:music_2");
  EXPECT_EQ(JoinRids({}), "RID:");
}

}  // namespace

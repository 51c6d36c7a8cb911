// Page calls come from web pages: whatever they carry (broken escapes, huge
// counts, missing values, bytes that are no UTF-8), the module answers with a
// default or a diagnostic and never crashes. Run under the sanitizers, these
// also catch reads past the end of a text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tasks/DownloadArea.h"
#include "dialogs/DownMultiSongDialog.h"
#include "dialogs/DownSingleSongDialog.h"
#include "TestHost.h"
#include "jxlib/UrlEncode.h"
#include "ui/TabLayout.h"

namespace {

// Some names end in the question mark that opens the arguments and some do not, and DPay comes
// both ways, so pieces may follow a name with or without a separator.
const char* const kPrefixes[] = {
    "DGetMusicListInfo", "DGetSavePosition", "DClearPosition", "DMoreSetting", "DHQConfig?",
    "DPay?", "DPay", "DDownload?", "DToPhone?", "DShowVIPGuide?", "DDownFree?", "DPhoneStatus",
    "UserReg?", "UserLogin?", "UserState?", "ShowWindow", "LogPackDown", "Navigate", "JxMore",
    "ABLog", "Unknown?",
};

// Ordinary keys and values mixed with broken ones: "%2" stops inside an escape, "%E4%B8" decodes
// to two bytes of a three-byte character, "%FF%FE" to bytes UTF-8 never uses, and the twenty nines
// overflow 64 bits.
const char* const kPieces[] = {
    "n=", "pos=", "s1=", "s2=", "s99999=", "type=", "hq=", "d1=", "action=", "=", "&", "?", "%",
    "%2", "%zz", "%E4%B8", "%FF%FE", "-1", "0", "3", "99999999999999999999", "get", "set", "mv",
    "\t", ";", "music_1", "MUSIC_", "流畅音质", "高清画质", "\xC0\xAF", "D%3A%5C", "%2F..%2F",
};

// Joins a prefix and 0 to 11 pieces with nothing between them, for example "DPay?" + "n=" + "%2"
// gives "DPay?n=%2". About one piece in five is a whole encoded song record with an id from
// music_0 to music_3, of which the fixture's songs have only music_1 and music_2.
std::string RandomCall(std::mt19937& random) {
  std::string call = kPrefixes[random() % std::size(kPrefixes)];
  const int pieces = static_cast<int>(random() % 12);
  for (int i = 0; i < pieces; ++i) {
    if (random() % 5 == 0) {
      call += UrlEncode::Encode(std::string("晴天\t周杰伦\t专辑\tmusic_") +
                                std::to_string(random() % 4) + "\t\t\t超品音质");
    } else {
      call += kPieces[random() % std::size(kPieces)];
    }
  }
  return call;
}

class PageCallRobustnessTest : public testing::Test {
 protected:
  PageCallRobustnessTest() {
    songs_ = {host.download().NewSong("晴天", "周杰伦", "music_1"),
              host.download().NewSong("稻香", "周杰伦", "music_2")};
    // Any folder questions are declined; any picks are cancelled.
    for (int i = 0; i < 200; ++i) host.os().CancelFolderNext();
  }

  // Serves the songs, creates the dialog and only then asks for its page, which must exist before
  // calls can reach it. A failed assertion leaves just this function, not the test that called it.
  // Different seeds give the tests different but repeatable calls.
  template <typename Dialog>
  void Flood(Dialog& dialog, std::vector<CSongInfoBase*>* songs, unsigned seed) {
    dialog.Serve(DownloadRequest::CopyOf(*songs, "", false), nullptr);
    dialog.Create(host.main_frame().GetMainWnd(), "", 0, 0, 0, 0, 0, 0);
    ScriptedHtmlView* page = host.html().ViewOf(&dialog);
    ASSERT_NE(page, nullptr);
    std::mt19937 random(seed);
    for (int i = 0; i < 600; ++i) page->Call(RandomCall(random));
  }

  // Stands before songs_ because the constructor takes the songs from this host.
  TestHost host;
  std::vector<CSongInfoBase*> songs_;
};

TEST_F(PageCallRobustnessTest, SingleSongDialogSurvivesAnyCall) {
  std::vector<CSongInfoBase*> one{songs_[0]};
  CDownSingleSongDialog dialog;
  Flood(dialog, &one, 1);
  // Work the calls put off runs while the dialog still exists.
  host.RunUntilIdle();
}

TEST_F(PageCallRobustnessTest, MultiSongDialogSurvivesAnyCall) {
  CDownMultiSongDialog dialog;
  Flood(dialog, &songs_, 2);
  host.RunUntilIdle();
}

// With no songs served, whatever row or count a call names lies outside the list.
TEST_F(PageCallRobustnessTest, DialogWithoutSongsSurvivesAnyCall) {
  std::vector<CSongInfoBase*> none;
  CDownSingleSongDialog dialog;
  Flood(dialog, &none, 3);
  host.RunUntilIdle();
}

TEST_F(PageCallRobustnessTest, DownloadAreaSurvivesAnyCall) {
  host.Find<CTabLayoutUI>("TabMainBody")->SelectItem("DownloadLayout");
  CDownloadArea area;
  // The click has to come after the area is constructed and before its page is looked up.
  ASSERT_TRUE(host.Click("btn_DownloadArea"));
  ScriptedHtmlView* page = host.html().ViewOf(&area);
  ASSERT_NE(page, nullptr);
  std::mt19937 random(4);
  for (int i = 0; i < 600; ++i) page->Call(RandomCall(random));
  host.RunUntilIdle();
}

}  // namespace

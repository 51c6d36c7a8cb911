/*
 * Checks how text crosses between the module and its web pages: a call string is split into keyed
 * values, a URL-encoded song line becomes a song with a quality level, and a song goes back out as
 * JSON. The earlier tests run without touching the system code page. The last two set it to GBK
 * through a scope guard, because page text is UTF-8 on the way in and out while the module holds
 * it in the system code page.
 */
#include "common/DownloadQuery.h"

#include <gtest/gtest.h>

#include <climits>

#include "common/DownloadPageJson.h"
#include "common/PageSongItem.h"
#include "datadef/PlaySongInfo.h"
#include "jxlib/CodePage.h"
#include "datadef/SongInfoBase.h"
#include "jxlib/UrlEncode.h"

namespace {

TEST(DownloadQueryTest, SplitsAfterTheFirstQuestionMark) {
  // Four pairs survive: n, pos, s1 (y replaces x) and the one with nothing before its equals sign.
  // The part without '=', the part with two of them and the key without a value are dropped, which
  // is why the size is 4.
  CDownloadQuery query("DDownload?N=2&POS=%2Fa%3Fb&s1=x&bad&a=b=c&s1=y&=v&empty=");
  EXPECT_EQ(query.Get("n"), "2");
  EXPECT_EQ(query.GetInt("N"), 2) << "keys compare without case";
  EXPECT_EQ(query.GetText("pos"), "/a?b");
  EXPECT_EQ(query.Get("s1"), "y") << "a later key replaces an earlier one";
  EXPECT_EQ(query.Get("bad"), "");
  EXPECT_EQ(query.Get("a"), "");
  EXPECT_EQ(query.Get(""), "v");
  EXPECT_EQ(query.Get("empty"), "");
  EXPECT_EQ(query.values().size(), 4u);
}

TEST(DownloadQueryTest, WholeCallWithoutQuestionMarkAndNumbers) {
  EXPECT_EQ(CDownloadQuery("type=3").GetInt("type"), 3);
  EXPECT_TRUE(CDownloadQuery("DHQConfig?").values().empty());
  EXPECT_EQ(CDownloadQuery("?n=abc").GetInt("n"), 0);
  EXPECT_EQ(CDownloadQuery("?n=7x").GetInt("n"), 7);
  // A number too large for an int is clamped to INT_MAX instead of wrapping; 7x above stops at the
  // first non-digit, and text without a leading digit reads as 0.
  EXPECT_EQ(CDownloadQuery("?n=99999999999999").GetInt("n"), INT_MAX);
  EXPECT_EQ(CDownloadQuery("?Type=Get").Get("type"), "Get") << "values keep their case";
}

TEST(PageSongItemTest, ParsesFieldsByTabOrSemicolon) {
  // Fields go by position: name, artist, album, rid, two that are skipped, then the quality name.
  // A tab anywhere makes tab the separator, so "a;b" in the last row stays one name. An unknown or
  // absent quality name gives level -1.
  struct Case {
    std::string value;
    std::string name, artist, album, rid;
    int level;
  } cases[] = {
      {"晴天\t周杰伦\t叶惠美\tMUSIC_1\t\t\t超品音质", "晴天", "周杰伦", "叶惠美", "MUSIC_1", 2},
      {"晴天;周杰伦;;music_2;x;y;无损音质", "晴天", "周杰伦", "", "music_2", 3},
      {"a\tb\tc\tmusic_3\t\t\t未知", "a", "b", "c", "music_3", -1},
      {"a\tb\tc\tmusic_4", "a", "b", "c", "music_4", -1},
      {"a;b\tc\t\tmusic_5\t\t\t流畅音质", "a;b", "c", "", "music_5", 0},
  };
  for (const Case& c : cases) {
    PageSongItem item = ParseSongItem(UrlEncode::Encode(c.value));
    ASSERT_TRUE(item.song) << c.value;
    EXPECT_EQ(item.song->GetSongName(), c.name);
    EXPECT_EQ(item.song->GetArtist(), c.artist);
    EXPECT_EQ(item.song->GetAlbum(), c.album);
    EXPECT_EQ(item.song->GetRid(), c.rid);
    EXPECT_EQ(item.level, c.level) << c.value;
  }
}

TEST(PageSongItemTest, ItemsWithoutMusicRidGiveNoSong) {
  // The rid decides whether a song is made: mv_1, a bare "music" and a missing fourth field are
  // refused, whereas MUSIC_1 passes in the test above, so the prefix is matched without case.
  for (const char* value : {"a\tb\tc\tmv_1\t\t\t高品音质", "a\tb\tc", "", "a\tb\tc\tmusic"}) {
    PageSongItem item = ParseSongItem(UrlEncode::Encode(value));
    EXPECT_FALSE(item.song) << value;
  }
  EXPECT_EQ(ParseSongItem(UrlEncode::Encode("a\tb\tc\tmv_1\t\t\t高品音质")).level, 1)
      << "the level is read even when the song is not kept";
}

TEST(PageSongItemTest, LevelNames) {
  for (int level = 0; level <= 4; ++level)
    EXPECT_EQ(QualityLevelOfName(QualityLevelName(level)), level);
  EXPECT_EQ(QualityLevelName(5), "");
  EXPECT_EQ(QualityLevelOfName(""), -1);
}

}  // namespace

namespace {

// Page calls carry URL-encoded UTF-8; the module's texts are in the system
// code page, which may be GBK.
class GbkCodePage {
 public:
  GbkCodePage() { SetSystemCodePage(kCodePageGbk); }
  // Goes back to UTF-8, not to whatever was set before, so guards must not be nested: the inner
  // one would end GBK for the outer one too.
  ~GbkCodePage() { SetSystemCodePage(kCodePageUtf8); }
};

TEST(PageTextCodePageTest, PageItemsArriveInTheSystemCodePage) {
  GbkCodePage gbk;
  PageSongItem item = ParseSongItem(UrlEncode::Encode("下载\tartist\talbum\tmusic_9"));
  ASSERT_TRUE(item.song);
  EXPECT_EQ(item.song->GetSongName(), "\xCF\xC2\xD4\xD8") << "下载 in GBK";
  EXPECT_EQ(CDownloadQuery("DDownload?pos=" + UrlEncode::Encode("D:\\下载\\")).GetText("pos"),
            "D:\\\xCF\xC2\xD4\xD8\\");
}

TEST(PageTextCodePageTest, SongTextsLeaveAsUtf8) {
  GbkCodePage gbk;
  CPlaySongInfo song;
  song.SetSongName("\xCF\xC2\xD4\xD8");
  song.SetRid("music_9");
  const std::string json =
      BuildMusicListJson({&song}, [](const CSongInfoBase&) { return nullptr; }, false);
  // The expected text is encoded from UTF-8 bytes, so it matches only if the name is converted
  // from GBK before it is URL-encoded.
  EXPECT_NE(json.find("\"name\":\"" + UrlEncode::Encode("下载") + "\""), std::string::npos) << json;
}

}  // namespace

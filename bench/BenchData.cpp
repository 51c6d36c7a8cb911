/*
 * Fills the scripted download and local modules with numbered entries and brings a list into view,
 * so that benchmarks start from the same content on each run. Tasks go in before the list page is
 * built, and the page is selected after that.
 */
#include "BenchData.h"

#include <vector>

#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "ui/List.h"
#include "ui/TabLayout.h"

namespace {

constexpr SIZE kWindowSize{1000, 670};

std::string Numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

void AddDownloadingTasks(TestHost& host, int count) {
  for (int i = 0; i < count; ++i) {
    // Progress cycles from 0 to 99, so task 100 starts at 0 again.
    host.download().AddTask("正在下载", Numbered("歌曲", i), "歌手", kDownStateDownloading,
                            i % 100);
  }
}

void AddFinishedTasks(TestHost& host, int count) {
  for (int i = 0; i < count; ++i) {
    CSongInfoBase* task = host.download().AddTask("已下载", Numbered("已下", i), "歌手", 0, 100);
    // Finish times lie one second apart, so no two tasks tie when ordered by time.
    task->SetFinishTime(JxLib::DateTime::FromTime(1700000000 + i));
  }
}

CSongListBase* AddLocalSongs(TestHost& host, int count) {
  CSongListBase* group = host.local().AddGroup("/music/", kListKindDirectory, "/music/");
  for (int i = 0; i < count; ++i) {
    host.local().AddSong(group, Numbered("本地", i), "歌手", "专辑",
                         "/music/" + std::to_string(i) + ".mp3", 1000 + i);
  }
  host.local().SetCurListDirect(group);
  return group;
}

void ShowRightPage(TestHost& host, const std::string& page) {
  // A tab control that isn't found is skipped, and the size is still set.
  if (auto* body = host.Find<CTabLayoutUI>("TabMainBody")) {
    body->SelectItem("DownloadLayout");
  }
  if (auto* right = host.Find<CTabLayoutUI>("downloadrightwnd")) {
    right->SelectItem(page);
  }
  host.main_frame().paint_manager().SetClientSize(kWindowSize);
}

void SelectAllRows(CListUI* list) {
  std::vector<int> rows(list->GetCount());
  for (int i = 0; i < list->GetCount(); ++i) rows[i] = i;
  list->SetSelectedIndices(rows);
}

// The whole content height is passed: 100 rows of height 30 give 3000, which is past the top of
// the last row.
void ScrollToEnd(CListUI* list) { list->SetScrollPos(list->GetCount() * list->GetItemHeight()); }

DownloadingHost::DownloadingHost(int tasks) {
  AddDownloadingTasks(host, tasks);
  page = std::make_unique<CDownloadingList>();
  ShowRightPage(host, "downloadingpanel");
}

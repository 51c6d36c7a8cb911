// The download channel's pages as their data grows: rebuilding the rows of
// the downloading list, a task's progress message, and matching phone keys
// over the local song table. Each should grow with what it touches, not with
// the size of the lists around it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DownloadingList.h"
#include "ListTestApi.h"
#include "LocalMusicList.h"
#include "LocalPages.h"
#include "TestHost.h"
#include "ui/List.h"

namespace {

void AddTasks(TestHost& host, int count) {
  for (int i = 0; i < count; ++i) {
    host.download().AddTask("正在下载", "歌曲" + std::to_string(i), "歌手", 1, i % 100);
  }
}

void BM_DownloadingListRebuild(benchmark::State& state) {
  TestHost host;
  AddTasks(host, static_cast<int>(state.range(0)));
  CDownloadingList list;
  for (auto _ : state) {
    list.RebuildListItems();
    benchmark::DoNotOptimize(list.GetListUI()->GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DownloadingListRebuild)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_DownloadingProgressMessage(benchmark::State& state) {
  TestHost host;
  AddTasks(host, static_cast<int>(state.range(0)));
  CDownloadingList list;
  JxLib::ArgumentList args{JxLib::Variant(std::string("正在下载")), JxLib::Variant(5),
                           JxLib::Variant(40), JxLib::Variant(0), JxLib::Variant(0)};
  for (auto _ : state) {
    host.messages().SendObserverMessage("moddownloadobserver", 10, args);
    ListTestApi(*list.GetListUI()).ClearInvalidatedRows();
    host.main_frame().paint_manager().ClearInvalid();
  }
}
BENCHMARK(BM_DownloadingProgressMessage)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_PhoneKeyMatching(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TestHost host;
  CSongListBase* group = host.local().AddGroup("D:\\Music\\", kListKindDirectory, "D:\\Music\\");
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    CSongInfoBase* song = host.local().AddSong(group, "歌" + std::to_string(i), "", "",
                                               "D:\\Music\\" + std::to_string(i) + ".mp3", 1000 + i);
    if (i % 2 == 0) keys.push_back(SongPhoneKey(song));
  }
  host.local().SetCurListDirect(group);
  CLocalMusicList list;
  JxLib::ArgumentList args{JxLib::Variant(std::string("dev")), JxLib::Variant(keys),
                           JxLib::Variant(0)};
  for (auto _ : state) {
    host.messages().SendObserverMessage("modandroidmgrobserver", 3, args);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhoneKeyMatching)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

// The channel's pages as their data grows, against Qt where a peer exists:
// progress messages, tasks added one at a time, shrinking a selected local
// list, the start-up to the first frame, rebuilding the rows, a progress
// storm on the manual clock and the multi-song dialog's song list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchData.h"
#include "ChecksumCanvas.h"
#include "dialogs/DownMultiSongDialog.h"
#include "dialogs/DownloadRequest.h"
#include "tasks/DownloadingList.h"
#include "IChannel.h"
#include "local/LocalMusicList.h"
#include "local/LocalPages.h"
#include "MemoryDownloadData.h"
#include "QtBaseline.h"
#include "tasks/RecentDownedList.h"
#include "ScenarioTable.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "ui/List.h"

namespace {

using namespace std::chrono_literals;

// Measures the pages by driving them with observer messages, module operations and direct calls,
// and adds the ratios to the scenario table; one family runs under Google Benchmark instead. Where
// a run uses up its state, the sides share one pointer to a host, which the setup empties and
// fills again before the work callable uses it. The callables refer to locals of the scenario
// function, so they must not outlive it.
constexpr int kProgressMessage = 10;
constexpr int kMessagesPerRun = 1000;
constexpr double kFrameNs = 16.7e6;

// The values follow the order of `OnTaskProgress`: list name, row, progress, speed and size. Only
// the row varies between calls.
JxLib::ArgumentList Progress(int row) {
  return {JxLib::Variant(std::string("正在下载")), JxLib::Variant(row), JxLib::Variant(40),
          JxLib::Variant(0), JxLib::Variant(0)};
}

const ScenarioRegistration kProgress("pages: progress", [](ScenarioTable& table) {
  std::unique_ptr<DownloadingHost> run;
  // `tasks` is captured by value because the parameter is gone by the time the setup runs; `run`
  // is captured by reference so that both sides share one host.
  auto side = [&run](const char* name, int tasks) {
    return Side{name,
                [&run] {
                  // Built once for all 1,000 messages, so the time is that of sending and handling
                  // them. Row 5 exists in both sizes, as the smaller has 10 tasks.
                  JxLib::ArgumentList progress = Progress(5);
                  for (int i = 0; i < kMessagesPerRun; ++i) {
                    run->host.messages().SendObserverMessage("moddownloadobserver",
                                                             kProgressMessage, progress);
                  }
                },
                [&run, tasks] {
                  // Emptied first, because an assignment alone would build the new host while the
                  // old one was still alive.
                  run.reset();
                  run = std::make_unique<DownloadingHost>(tasks);
                }};
  };
  table.AddPaired("Progress message at 100,000 tasks vs 10", AtMost(1.2),
                  side("100,000 tasks", 100000), side("10 tasks", 10));
});

// The reference download module under both task lists, for adding tasks
// through its operations.
struct InsertHost {
  // `existing` tasks already in the list that the scenario adds to.
  InsertHost(int existing, bool finished) : module(host.temp_dir() + "save/") {
    // The module is registered before the pages are made, and the pages exist before the first
    // task is added.
    host.data().Register("moddownload", &module);
    downloading = std::make_unique<CDownloadingList>();
    downloaded = std::make_unique<CRecentDownedList>();
    // Sized up front: the vector never grows afterwards, so the addresses collected in `pointers`
    // stay valid.
    std::vector<CPlaySongInfo> songs(existing);
    std::vector<CSongInfoBase*> pointers;
    for (int i = 0; i < existing; ++i) {
      songs[i].SetSongName("已有" + std::to_string(i));
      pointers.push_back(&songs[i]);
      if (finished) module.AddFinishedTask(songs[i], 1);
    }
    // Unfinished tasks go in as one batch, while finished ones were added one by one in the loop.
    if (!finished) module.AddDownloadTasks(pointers, {}, "", false);
  }
  // Takes the constructor's steps back in reverse: the pages go while the module is still
  // registered, then the module is unregistered, and only then are the members destroyed.
  ~InsertHost() {
    downloaded.reset();
    downloading.reset();
    host.data().Unregister("moddownload");
  }
  // Must stay above `module`, whose initializer asks the host for its temporary folder; members
  // are built in this order and destroyed in the opposite one.
  TestHost host;
  modules::MemoryDownloadData module;
  std::unique_ptr<CDownloadingList> downloading;
  std::unique_ptr<CRecentDownedList> downloaded;
};

const ScenarioRegistration kInserts("pages: inserts", [](ScenarioTable& table) {
  constexpr int kAdded = 1000;
  std::vector<CPlaySongInfo> songs(kAdded);
  // These names differ from the "已有" names of the existing tasks, so no added song shares a name
  // with one already in the list.
  for (int i = 0; i < kAdded; ++i) songs[i].SetSongName("新歌" + std::to_string(i));
  std::unique_ptr<InsertHost> run;
  auto side = [&](const char* name, int existing, bool finished) {
    return Side{name,
                [&run, &songs, finished] {
                  // One call per song makes each a separate insertion. The same 1,000 songs serve
                  // every run, which works because the setup starts from a new host.
                  for (CPlaySongInfo& song : songs) {
                    if (finished) {
                      run->module.AddFinishedTask(song, 1);
                    } else {
                      run->module.AddDownloadTasks({&song}, {}, "", false);
                    }
                  }
                },
                [&run, existing, finished] {
                  run.reset();
                  run = std::make_unique<InsertHost>(existing, finished);
                }};
  };
  // Both sides add 1,000 tasks, one on top of 15,000 and one on top of none, so the ratio of the
  // run times is already the ratio per task.
  table.AddPaired("OnTaskInserted one at a time: per task at 16,000 vs 1,000", AtMost(1.2),
                  side("tasks 15,001-16,000", 15000, false), side("tasks 1-1,000", 0, false));
  table.AddPaired("Finished tasks inserted one at a time: per task at 16,000 vs 1,000",
                  AtMost(1.2), side("tasks 15,001-16,000", 15000, true),
                  side("tasks 1-1,000", 0, true));
});

// A local song table over one folder of `songs`, refilled, with every row
// selected or none, whose folder then drops to `kept` songs.
struct ShrinkHost {
  ShrinkHost(int songs, bool select_all) {
    group = AddLocalSongs(host, songs);
    page = std::make_unique<CLocalMusicList>();
    page->OnShowLocalList(group);
    ShowRightPage(host, "localmusicpanel");
    CListUI* list = host.Find<CListUI>("localmusicList");
    if (select_all) SelectAllRows(list);
    // Done last, after the rows are filled and selected: the data now holds 100 songs while the
    // table was filled for all of them, and the timed reload has to close that gap. `songs` must
    // be at least 100, or this would add songs.
    group->GetSongInfoVector().resize(100);
  }
  TestHost host;
  CSongListBase* group = nullptr;
  std::unique_ptr<CLocalMusicList> page;
};

const ScenarioRegistration kShrink("pages: shrinking", [](ScenarioTable& table) {
  std::unique_ptr<ShrinkHost> run;
  auto side = [&run](const char* name, int songs, bool select_all) {
    // A reload can shrink the table only once, so every run needs the host that the setup builds.
    return Side{name, [&run] { run->page->OnLocalListReload(); },
                [&run, songs, select_all] {
                  run.reset();
                  run = std::make_unique<ShrinkHost>(songs, select_all);
                }};
  };
  table.AddPaired("Shrinking a local list 40,000 -> 100 rows, all selected vs none", AtMost(1.2),
                  side("all selected", 40000, true), side("none selected", 40000, false));
  // Linear: four times the rows cost four times as much, per row.
  Side large = side("40,000 rows, per row", 40000, true);
  Side small = side("10,000 rows, per row", 10000, true);
  // Timed directly rather than through `AddPaired`, because each side has to be divided by its own
  // number of removed rows before they are compared.
  const PairedTimes times = TimePairs(large, small, table.pairs());
  // 40,000 - 100 = 39,900 rows removed, and 10,000 - 100 = 9,900 below. Medians of 3.99 ms and
  // 0.99 ms would both be 100 ns per row, a ratio of 1; quadratic work would come out near 4.
  const double large_ns = Median(times.a_ns) / 39900;
  const double small_ns = Median(times.b_ns) / 9900;
  table.Add(ScenarioTable::Row{"Shrinking all selected, per removed row: 40,000 vs 10,000",
                               large.name, large_ns, small.name, small_ns, large_ns / small_ns,
                               AtMost(1.2)});
});

std::vector<std::string> RowTexts(const char* prefix, int count) {
  std::vector<std::string> texts;
  texts.reserve(count);
  for (int i = 0; i < count; ++i) texts.push_back(prefix + std::to_string(i) + " - 歌手");
  return texts;
}

struct StartupHost {
  explicit StartupHost(int rows) {
    AddDownloadingTasks(host, rows);
    AddFinishedTasks(host, rows);
    AddLocalSongs(host, rows);
    // Set before the channel is loaded, so the first frame has an area to draw.
    host.main_frame().paint_manager().SetClientSize(SIZE{1000, 670});
  }
  // The channel is unloaded while the host is still whole, since members are destroyed after this
  // body.
  ~StartupHost() { host.UnloadChannel(); }
  TestHost host;
};

const ScenarioRegistration kStartup("pages: start-up and rebuild", [](ScenarioTable& table) {
  // Static, so that the setup lambda can pass it to `make_unique`, which takes a reference,
  // without capturing it.
  static constexpr int kRows = 100000;
  std::vector<std::unique_ptr<QtListBaseline>> qt;
  qt.push_back(std::make_unique<QtListBaseline>(RowTexts("歌曲", kRows)));
  qt.push_back(std::make_unique<QtListBaseline>(RowTexts("已下", kRows)));
  qt.push_back(std::make_unique<QtListBaseline>(RowTexts("本地", kRows)));
  std::unique_ptr<StartupHost> run;
  Side ours{"channel Activate + first frame",
            [&run] {
              // Loading the channel is inside the timed part, so building its pages counts as well
              // as showing them.
              run->host.LoadChannel()->Activate();
              ChecksumCanvas canvas;
              run->host.main_frame().paint_manager().Paint(canvas);
              benchmark_sink = canvas.sum();
            },
            [&run] {
              run.reset();
              run = std::make_unique<StartupHost>(kRows);
            }};
  Side peer{"3 Qt list views shown",
            [&qt] {
              for (auto& view : qt) view->Show();
            },
            [&qt] {
              for (auto& view : qt) view->Close();
            }};
  table.AddPaired("Start-up to first frame, 100,000 tasks + finished + local vs Qt", AtMost(0.25),
                  ours, peer);
  // Frees the start-up host before the next one is built; `ours` is not run again after this.
  run.reset();

  // From no rows, so that every row is made again, as Qt's refill makes
  // every item again.
  DownloadingHost rebuild(kRows);
  table.AddPaired("Rebuild of 100,000 rows from none vs a Qt model refill", AtMost(0.25),
                  {"RebuildListItems", [&rebuild] { rebuild.page->RebuildListItems(); },
                   [&rebuild] { rebuild.list()->ResetRows(0); }},
                  {"Qt model refill", [&qt] { qt[0]->Refill(); }, [&qt] { qt[0]->Show(); }});
});

// 1,000 tasks each reporting progress five times a second, the window
// repainting what they invalidated after each round.
const ScenarioRegistration kStorm("pages: progress storm", [](ScenarioTable& table) {
  constexpr int kTasks = 1000;
  DownloadingHost run(kTasks);
  CPaintManagerUI& manager = run.host.main_frame().paint_manager();
  // The task id of the next scheduled round, kept so that the round can be cancelled.
  std::uint64_t pending = 0;
  // A named `std::function`, because the round refers to itself to post its successor.
  std::function<void()> round = [&] {
    for (int row = 0; row < kTasks; ++row) {
      JxLib::ArgumentList progress = Progress(row);
      run.host.messages().SendObserverMessage("moddownloadobserver", kProgressMessage, progress);
    }
    ChecksumCanvas canvas;
    manager.PaintInvalid(canvas);
    benchmark_sink += canvas.sum();
    // A delay of 200 ms gives five rounds a second, so 60 s hold about 300 rounds, or 300,000
    // messages.
    pending = run.host.loop().PostTask(round, 200);
  };
  // The clock is moved by hand, so the run lasts only as long as the work. The goal of 0.01 allows
  // 600 ms in all, about 2 ms for each round of messages and painting.
  table.AddAgainstBudget("Storm of 1,000 tasks x 5 Hz: UI loop busy share of 60 s", AtMost(0.01),
                         {"busy", [&run] { run.host.AdvanceBy(60s); },
                          [&] {
                            // The previous run ends with a round still scheduled. Without the
                            // cancel a second chain would start beside it, and every further run
                            // would add another.
                            run.host.loop().CancelTask(pending);
                            pending = run.host.loop().PostTask(round, 200);
                          }},
                         "60 s of the clock", 60e9);
  // The last scheduled round refers to `manager`, `pending` and itself, all locals about to go.
  run.host.loop().CancelTask(pending);
});

const ScenarioRegistration kSongList("dialogs: song list", [](ScenarioTable& table) {
  TestHost host;
  std::vector<CSongInfoBase*> songs;
  for (int i = 0; i < 1000; ++i) {
    songs.push_back(host.download().NewSong("歌曲" + std::to_string(i), "歌手",
                                            "music_" + std::to_string(i)));
  }
  CDownMultiSongDialog dialog;
  dialog.Serve(DownloadRequest::CopyOf(songs, "", false), nullptr);
  dialog.Create(host.main_frame().GetMainWnd(), "", 0, 0, 0, 0, 0, 0);
  // Taken after `Create`, as it is the latest page the host has. If there is none, the scenario
  // ends without adding a row.
  ScriptedHtmlView* page = host.html().last();
  if (!page) return;
  // Half a frame leaves the other half for the page to lay the list out.
  table.AddAgainstBudget("DGetMusicListInfo for 1,000 songs, share of a 16.7 ms frame",
                         AtMost(0.5),
                         {"page call", [page] { benchmark_sink += page->Call("DGetMusicListInfo").size(); }},
                         "a frame", kFrameNs);
});

// Phone keys matched over the local table, as a Google Benchmark family.
void BM_PhoneKeyMatching(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TestHost host;
  CSongListBase* group = AddLocalSongs(host, count);
  std::vector<std::string> keys;
  // Takes every second song, so half of the table matches: 1,000 songs give 500 keys, from indexes
  // 0, 2, 4 up to 998.
  for (int i = 0; i < count; i += 2) keys.push_back(SongPhoneKey(group->GetSongInfoVector()[i]));
  CLocalMusicList list;
  // Built outside the loop, so an iteration covers only the message and its handling.
  JxLib::ArgumentList args{JxLib::Variant(std::string("dev")), JxLib::Variant(keys),
                           JxLib::Variant(0)};
  for (auto _ : state) {
    host.messages().SendObserverMessage("modandroidmgrobserver", 3, args);
  }
  // Counts songs, not keys, so the items per second stay level across the three sizes if the
  // matching is linear.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhoneKeyMatching)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

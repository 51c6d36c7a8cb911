// The lists' frames and the toolkit's lookups as the rows grow: a frame
// draws only the rows in view whatever is selected, a name lookup does not
// walk the rows, and one row's progress repaints only that row.
#include <memory>

#include "AllocationCounter.h"
#include "BenchData.h"
#include "ChecksumCanvas.h"
#include "tasks/DownloadingList.h"
#include "ListTestApi.h"
#include "local/LocalMusicList.h"
#include "tasks/RecentDownedList.h"
#include "ScenarioTable.h"
#include "TestHost.h"
#include "ui/List.h"

namespace {

// Times list frames, allocations, name lookups and repaints at different row counts and adds the
// results to the scenario table. Each scenario builds a host, takes its list and hands the table
// pairs of sides, where a side's second callable puts the list into the state that its first one
// measures. The callables hold pointers or references to locals of the scenario, so they are valid
// only while it runs. Both sides of a pair work on one list, so each setup must restore everything
// the other side changed.
constexpr int kSelectionRows = 10000;
constexpr int kFramesPerRun = 200;
constexpr int kProgressMessage = 10;

void PaintFrames(CListUI* list) {
  ChecksumCanvas canvas;
  for (int i = 0; i < kFramesPerRun; ++i) list->DoPaint(canvas);
  benchmark_sink = canvas.sum();
}

// Heap allocations of a frame of `list`, per row drawn, against a budget of
// one; the canvas itself allocates nothing.
void AddAllocationsPerRow(ScenarioTable& table, const std::string& which, CListUI* list) {
  list->UnSelectAllItems();
  ScrollToEnd(list);
  // A warm-up pass: whatever the list allocates once, on its first frames, falls before the
  // counter is read.
  PaintFrames(list);
  const std::uint64_t before = AllocationCount();
  PaintFrames(list);
  const auto [first, last] = list->GetVisibleRange();
  const double rows = static_cast<double>(kFramesPerRun) * (last - first);
  // With 20 rows in view, 200 frames draw 4,000 rows, so 2,000 allocations give 0.5. An empty
  // range gives 0 instead of a division by zero.
  const double per_row = rows > 0 ? static_cast<double>(AllocationCount() - before) / rows : 0;
  // The budget is 1, so the allocations per row are also the ratio that is held against the goal.
  ScenarioTable::Row row{"Heap allocations per painted row (" + which + ")", "allocations",
                         per_row, "budget", 1, per_row, AtMost(1.0)};
  row.unit = ScenarioTable::Row::Unit::kCount;
  table.Add(row);
}

// Every row selected against none, scrolled to the end of `list`.
void AddSelectionFrame(ScenarioTable& table, const std::string& which, CListUI* list) {
  AddAllocationsPerRow(table, which, list);
  table.AddPaired("Frame, every row of " + std::to_string(kSelectionRows) + " selected vs none (" +
                      which + ")",
                  AtMost(1.2),
                  {"all selected", [list] { PaintFrames(list); },
                   [list] {
                     SelectAllRows(list);
                     // Both setups end at the bottom of the list, so the two sides draw the same
                     // rows and differ only in selection.
                     ScrollToEnd(list);
                   }},
                  {"none selected", [list] { PaintFrames(list); },
                   [list] {
                     list->UnSelectAllItems();
                     ScrollToEnd(list);
                   }});
}

const ScenarioRegistration kSelectionFrames("list frames: selection", [](ScenarioTable& table) {
  {
    DownloadingHost run(kSelectionRows);
    AddSelectionFrame(table, "downloading", run.list());
  }
  {
    TestHost host;
    AddFinishedTasks(host, kSelectionRows);
    CRecentDownedList page;
    ShowRightPage(host, "recentdownedpanel");
    AddSelectionFrame(table, "downloaded", page.GetListUI());
  }
  {
    TestHost host;
    CSongListBase* group = AddLocalSongs(host, kSelectionRows);
    CLocalMusicList page;
    page.OnShowLocalList(group);
    ShowRightPage(host, "localmusicpanel");
    AddSelectionFrame(table, "local", host.Find<CListUI>("localmusicList"));
  }
});

const ScenarioRegistration kRowCount("list: row count", [](ScenarioTable& table) {
  // One host with 100,000 tasks serves every pair here; only the list's row count changes, through
  // `rows`.
  DownloadingHost run(100000);
  TestHost& host = run.host;
  CListUI* list = run.list();
  auto rows = [list](int count) {
    return [list, count] {
      list->ResetRows(count);
      ScrollToEnd(list);
    };
  };
  table.AddPaired("Frame at 100,000 rows vs 100 (downloading)", AtMost(1.2),
                  {"100,000 rows", [list] { PaintFrames(list); }, rows(100000)},
                  {"100 rows", [list] { PaintFrames(list); }, rows(100)});
  constexpr int kLookups = 1000;
  auto lookups = [&host] {
    // The name matches no control, so a search that walked the rows would have to visit all of
    // them before giving up.
    for (int i = 0; i < kLookups; ++i) benchmark_sink += host.Find("no_such_control") != nullptr;
  };
  table.AddPaired("Name lookup with 100,000 rows vs none", AtMost(1.2),
                  {"100,000 rows", lookups, rows(100000)}, {"no rows", lookups, rows(0)});

  // The lookup pair may leave the list at 0 rows, so the count is set again before the repaints.
  list->ResetRows(100000);
  CPaintManagerUI& manager = host.main_frame().paint_manager();
  JxLib::ArgumentList progress{JxLib::Variant(std::string("正在下载")), JxLib::Variant(2),
                               JxLib::Variant(40), JxLib::Variant(0), JxLib::Variant(0)};
  // Run before each side, so that its first frame does not also repaint what the other side left
  // invalid.
  auto clear = [list, &manager] {
    manager.ClearInvalid();
    ListTestApi(*list).ClearInvalidatedRows();
  };
  auto repaint = [&host, &manager, &progress](bool whole) {
    return [&host, &manager, &progress, whole] {
      ChecksumCanvas canvas;
      for (int i = 0; i < kFramesPerRun; ++i) {
        host.messages().SendObserverMessage("moddownloadobserver", kProgressMessage, progress);
        if (whole) {
          manager.Paint(canvas);
          // Cleared by hand after a full paint, so that regions do not pile up over the 200
          // messages.
          manager.ClearInvalid();
        } else {
          manager.PaintInvalid(canvas);
        }
      }
      benchmark_sink = canvas.sum();
    };
  };
  table.AddPaired("Repaint after one progress message: invalid region vs whole window",
                  AtMost(0.25), {"invalid region", repaint(false), clear},
                  {"whole window", repaint(true), clear});
});

}  // namespace

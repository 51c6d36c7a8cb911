// The list control's costs as the number of rows grows: painting a frame
// draws only the rows in view, and repainting one row invalidates only it.
#include <benchmark/benchmark.h>

#include <memory>

#include "ListTestApi.h"
#include "TestHost.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/RecordingCanvas.h"
#include "ui/TabLayout.h"

namespace {

class RowNumbers : public IListRenderCallbackUI {
 public:
  void DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) override {
    canvas.DrawText(std::to_string(item->GetIndex() + 1), row, "Main.PlayControl", 0xFFBABABA,
                    DT_SINGLELINE | DT_VCENTER);
  }
};

CListUI* FillList(TestHost& host, int rows) {
  auto* list = host.Find<CListUI>("DownloadingList");
  if (list->GetHeader()->GetCount() == 0) {
    for (int width : {195, 60, 70, 95, 70}) {
      list->GetHeader()->Add(std::make_unique<CListHeaderItemUI>())->SetFixedWidth(width);
    }
  }
  list->RemoveAll();
  for (int i = 0; i < rows; ++i) list->Add(std::make_unique<CListElementUI>());
  host.main_frame().paint_manager().SetClientSize(SIZE{1000, 670});
  return list;
}

void BM_PaintFrame(benchmark::State& state) {
  TestHost host;
  host.Find<CTabLayoutUI>("TabMainBody")->SelectItem("DownloadLayout");
  CListUI* list = FillList(host, static_cast<int>(state.range(0)));
  RowNumbers numbers;
  list->SetListRenderCallback(&numbers);
  RecordingCanvas canvas;
  for (auto _ : state) {
    canvas.Clear();
    list->DoPaint(canvas);
    benchmark::DoNotOptimize(canvas.ops().size());
  }
}
BENCHMARK(BM_PaintFrame)->Arg(100)->Arg(10000)->Arg(100000);

void BM_RepaintOneRow(benchmark::State& state) {
  TestHost host;
  CListUI* list = FillList(host, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    list->InvalidateItem(3);
    ListTestApi(*list).ClearInvalidatedRows();
    host.main_frame().paint_manager().ClearInvalid();
  }
}
BENCHMARK(BM_RepaintOneRow)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace

// The page calls of the web panels and of the three download dialogs, with
// the test host's scripted modules behind them. The input is a script:
//   byte 0   the target: the download area, the two empty pages, the
//            downloading and downloaded lists, the single-song, multi-song
//            or native dialog;
//   byte 1   how many songs the dialog serves (0 to 3);
//   then     lines: "!" closes the dialog (posted, as the dialog does),
//            "~" destroys its window outright, "#" lets 100 ms pass, and
//            any other line is a page call. Calls after a close still reach
//            the dialog, as a page's late calls would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DownMultiSongDialog.h"
#include "dialogs/DownSettingDialog.h"
#include "dialogs/DownSingleSongDialog.h"
#include "tasks/DownloadArea.h"
#include "tasks/DownloadEmptyWnd.h"
#include "tasks/DownloadedEmptyWnd.h"
#include "tasks/DownloadingList.h"
#include "channel/HostAccess.h"
#include "tasks/RecentDownedList.h"
#include "TestHost.h"
#include "os/Window.h"
#include "ui/TabLayout.h"

namespace {

enum Target { kArea, kEmpty, kDownloadedEmpty, kDownloading, kDownloaded, kSingle, kMulti, kNative };
constexpr int kTargetCount = 8;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

class PageCallRun {
 public:
  PageCallRun(int target, int song_count) {
    host_.loop().SetStuckHandler([](const std::string&) {});
    for (int i = 0; i < 8; ++i) host_.os().CancelFolderNext();
    host::SetConfigBool("ModDownloadConf", "AppRecommend", true);
    host::SetConfigString("netsong", "htmlpath", "/pages/netsong");
    host_.download().SetSavePathValue(host_.temp_dir());
    host_.Find<CTabLayoutUI>("TabMainBody")->SelectItem("DownloadLayout");
    for (int i = 0; i < song_count; ++i) {
      songs_.push_back(host_.download().NewSong("歌" + std::to_string(i), "周杰伦",
                                                "music_" + std::to_string(i + 1)));
    }
    Open(static_cast<Target>(target));
  }
  ~PageCallRun() {
    if (dialog_ && dialog_->GetHWND()) DestroyWindow(dialog_->GetHWND());
    host_.RunUntilIdle();
  }

  void Run(const std::string& line) {
    if (line == "!") {
      if (dialog_ && dialog_->GetHWND()) dialog_->Close();
      host_.RunUntilIdle();
    } else if (line == "~") {
      if (dialog_ && dialog_->GetHWND()) DestroyWindow(dialog_->GetHWND());
    } else if (line == "#") {
      host_.AdvanceBy(std::chrono::milliseconds(100));
    } else if (page_) {
      page_->Call(line);
    }
  }

 private:
  template <typename Dialog>
  void OpenDialog() {
    auto dialog = std::make_unique<Dialog>();
    dialog->Serve(DownloadRequest::CopyOf(songs_, "", false), nullptr);
    dialog->Create(host_.main_frame().GetMainWnd(), "", 0, 0, 0, 0, 0, 0);
    page_ = host_.html().ViewOf(dialog.get());
    dialog_ = std::move(dialog);
  }

  template <typename Panel>
  void OpenPanel() {
    auto panel = std::make_unique<Panel>();
    panel->CreateDownloadPage();
    page_ = host_.html().ViewOf(panel.get());
    panel_ = std::move(panel);
  }

  void Open(Target target) {
    switch (target) {
      case kArea: {
        auto area = std::make_unique<CDownloadArea>();
        host_.Click("btn_DownloadArea");
        page_ = host_.html().ViewOf(area.get());
        panel_ = std::move(area);
        break;
      }
      case kEmpty: OpenPanel<CDownloadEmptyWnd>(); break;
      case kDownloadedEmpty: OpenPanel<CDownloadedEmptyWnd>(); break;
      case kDownloading: OpenPanel<CDownloadingList>(); break;
      case kDownloaded: OpenPanel<CRecentDownedList>(); break;
      case kSingle: OpenDialog<CDownSingleSongDialog>(); break;
      case kMulti: OpenDialog<CDownMultiSongDialog>(); break;
      case kNative: OpenDialog<CDownSettingDialog>(); break;
    }
  }

  TestHost host_;
  std::vector<CSongInfoBase*> songs_;
  std::unique_ptr<CBaseDownloadList> panel_;
  std::unique_ptr<CJxBaseDialog> dialog_;
  ScriptedHtmlView* page_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  PageCallRun run(data[0] % kTargetCount, data[1] % 4);
  const std::string script(reinterpret_cast<const char*>(data) + 2, size - 2);
  for (const std::string& line : Lines(script)) run.Run(line);
  return 0;
}

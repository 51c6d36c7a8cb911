/*
 * Builds a map of text lines about the channel and outputs only how it differs from the map shown
 * last. Control enters Refresh from two sides: watch_ turns messages into a posted task, and
 * CheckEverySecond calls it directly and then posts itself again. Look gathers the lines without
 * printing, so Refresh can compare complete pictures before it replaces shown_.
 */
#include "ChannelStatePrinter.h"

#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "host/DataManager.h"
#include "host/DownloadData.h"
#include "host/IMainFrame.h"
#include "host/LocalMusicData.h"
#include "host/MessageManager.h"
#include "jxlib/SizeFormat.h"
#include "jxlib/StringUtil.h"
#include "os/UiLoop.h"
#include "ui/Control.h"
#include "ui/TabLayout.h"

namespace {

constexpr char kDownloadObserver[] = "moddownloadobserver";
constexpr char kLocalMusicObserver[] = "modlocalmusicobserver";
// These names are both the arguments of GetSongList and part of each printed key, so changing one
// changes which list is asked for.
constexpr const char* kTaskLists[] = {"正在下载", "已下载", "下载失败"};
constexpr int kCheckIntervalMs = 1000;

std::string StateText(const CSongInfoBase& task) {
  switch (task.GetDownState()) {
    case kDownStateDownloading:
      return StringFormat("downloading %d%% %s/s", task.GetDownProgress(),
                          utility::FileSizeToString(task.GetDownSpeed()).c_str());
    case kDownStateWaiting:
      return StringFormat("waiting %d%%", task.GetDownProgress());
    case kDownStateFailed:
      return "failed";
    case kDownStatePaused:
      return StringFormat("paused %d%%", task.GetDownProgress());
    // Any state without a case of its own also reads as finished.
    default:
      return "finished";
  }
}

}  // namespace

ChannelStatePrinter::ChannelStatePrinter(os::UiLoop& loop, IMessageManager& messages,
                                         IDataManager& data, IMainFrame& frame, Output output)
    : loop_(loop), messages_(messages), data_(data), frame_(frame), output_(std::move(output)) {
  // watch_ is a member, so the destructor has to unregister it from both observers before it goes
  // away.
  messages_.RegisterObserver(kDownloadObserver, &watch_, 2);
  messages_.RegisterObserver(kLocalMusicObserver, &watch_, 2);
  CheckEverySecond();
}

ChannelStatePrinter::~ChannelStatePrinter() {
  messages_.UnregisterObserver(kDownloadObserver, &watch_);
  messages_.UnregisterObserver(kLocalMusicObserver, &watch_);
  loop_.CancelTask(refresh_task_);
  // CheckEverySecond keeps a task posted that captures this; left in the loop, it would run on a
  // destroyed printer.
  loop_.CancelTask(second_task_);
}

void ChannelStatePrinter::Refresh() {
  // Cleared before looking, so that a message arriving during the look or the output can post
  // another refresh.
  refresh_pending_ = false;
  Lines now = Look();
  // The list name is part of the key, so a task that moves from 正在下载 to 已下载 prints its old key as
  // gone first, then its new key with "finished".
  for (const auto& [key, line] : shown_) {
    if (!now.count(key)) output_(key + ": gone");
  }
  for (const auto& [key, line] : now) {
    // On the first call shown_ is empty, so every line is printed.
    auto shown = shown_.find(key);
    if (shown == shown_.end() || shown->second != line) output_(key + ": " + line);
  }
  shown_ = std::move(now);
}

void ChannelStatePrinter::ScheduleRefresh() {
  if (refresh_pending_) return;
  refresh_pending_ = true;
  refresh_task_ = loop_.PostTask([this] { Refresh(); });
}

void ChannelStatePrinter::CheckEverySecond() {
  Refresh();
  // Posted after Refresh returns, so the interval counts from the end of one check and checks
  // cannot pile up.
  second_task_ = loop_.PostTask([this] { CheckEverySecond(); }, kCheckIntervalMs);
}

ChannelStatePrinter::Lines ChannelStatePrinter::Look() {
  Lines lines;
  CControlUI* control = frame_.FindMainControl("downloadrightwnd");
  auto* tabs = ui::ControlAs<CTabLayoutUI>(control);
  lines["page"] = tabs ? tabs->GetCurSelName() : "(none)";
  LookAtTasks(lines);
  LookAtLibrary(lines);
  return lines;
}

void ChannelStatePrinter::LookAtTasks(Lines& lines) {
  auto* download = dynamic_cast<IDownloadData*>(data_.GetData("moddownload"));
  if (!download) return;
  for (const char* name : kTaskLists) {
    CSongListBase* list = nullptr;
    if (!download->GetSongList(name, list) || !list) continue;
    for (const CSongInfoBase* task : list->GetSongInfoVector()) {
      if (!task) continue;
      std::string key = std::string("[") + name + "] " + task->GetSongName() + " - " +
                        task->GetArtist();
      // The RID tells apart songs with equal title and artist. Tasks that agree in list, title,
      // artist and RID share one key, and the last one sets its text.
      if (!task->GetRid().empty()) key += " (" + task->GetRid() + ")";
      lines[key] = StateText(*task);
    }
  }
}

void ChannelStatePrinter::LookAtLibrary(Lines& lines) {
  auto* library = dynamic_cast<ILocalMusicData*>(data_.GetData("modlocalmusicdata"));
  if (!library) return;
  CSongListBase* root = nullptr;
  // A failed call or a null root counts as 0 groups; the song count is still printed.
  const size_t groups = library->GetRootList(root) && root ? root->GetChildrenVector().size() : 0;
  lines["library"] = StringFormat("%d songs in %zu groups%s", library->GetSongCount(), groups,
                                  library->GetWorkState() != 0 ? ", working" : "");
}

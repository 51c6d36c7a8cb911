/*
 * Backs the shared task commands: opening settings, raising the VIP guide and deleting tasks.
 * Deletion asks first when told to, then works through the host's download module; a refused
 * question or a missing module leaves the tasks alone.
 */
#include "common/DownloadActions.h"

#include "channel/HostAccess.h"
#include "IVIPDataObserver.h"
#include "datadef/SongInfoBase.h"
#include "host/Log.h"
#include "jxlib/StringUtil.h"
#include "ui/JxMessageBox.h"

void ShowDownloadSettings() {
  if (IMainFrame* frame = host::MainFrame()) frame->ShowSettingsPage(4, -1, -1);
  LogFeatureMsg("SHOWSETTING", "SHOW:1");
}

void PostVipGuide() {
  vip_events::VipNotice8.Post(0, kVipNoticeGuide, 0);
}

bool ConfirmDelete(const std::string& list, const std::vector<int>& indices, bool all) {
  if (indices.empty()) return false;
  IDownloadData* download = host::Download();
  CSongInfoBase* task = nullptr;
  // Only the first index is looked up: it supplies the name for a single task and stands in for
  // the rest of a larger selection.
  if (!download || !download->FindTask(list, indices.front(), task) || !task) return false;
  const bool single = indices.size() == 1;
  // A selection of one gets the singular wording even with `all` set, because its text also names
  // the song.
  const bool use_all = all && !single;
  std::string question;
  if (list == names::kListDownloading) {
    question = use_all ? "还未下载完毕，确定要全部删除任务吗？" : "还未下载完毕，确定要删除任务吗？";
  } else {
    question = use_all ? "确定要全部删除任务吗？" : "确定要删除任务吗？";
  }
  std::string text = question;
  if (single) {
    text = task->GetArtist().empty()
               ? StringFormat("当前歌曲：%s\n%s", task->GetSongName().c_str(), question.c_str())
               : StringFormat("当前歌曲：%s - %s\n%s", task->GetArtist().c_str(),
                              task->GetSongName().c_str(), question.c_str());
  }
  CJxMessageBox box(300, 154);
  return box.ShowMessageBox(host::MainWnd(), text, "删除", kJxBoxTwoButtons) == kJxAnswerConfirm;
}

void DeleteTasks(const std::string& list, const std::vector<int>& indices, bool confirm,
                 bool all) {
  if (confirm && !ConfirmDelete(list, indices, all)) return;
  IDownloadData* download = host::Download();
  if (!download) return;
  download->RemoveTasks(list, indices);
  // Passing three indices adjusts the count by -3; the cast comes before the minus because
  // negating an unsigned size would wrap.
  download->AdjustCheckedCount(list, -static_cast<int>(indices.size()));
}

// The OS backend of the test host: message boxes answered from a queue,
// pickers from queues, and a record of folders and addresses opened, sounds
// played and shutdown requests.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "os/OsServices.h"

class ScriptedOs : public os::OsBackend {
 public:
  // Unanswered boxes get 1 (OK, and never the confirm code 3 of host boxes).
  void AnswerNextBox(int answer) { box_answers_.push_back(answer); }
  // Runs `action` while the next box is open (as the host would run other
  // work in the box's loop), before it is answered.
  void DuringNextBox(std::function<void()> action) { box_actions_.push_back(std::move(action)); }
  void PickFolderNext(const std::string& path) {
    folder_picks_.push_back(os::FolderPickResult{false, path});
  }
  void CancelFolderNext() { folder_picks_.push_back(os::FolderPickResult{true, ""}); }
  void PickFilesNext(std::vector<std::string> files) { file_picks_.push_back(std::move(files)); }
  void SetShutdownPrivilege(bool granted) { shutdown_privilege_ = granted; }

  const std::vector<os::MessageBoxRequest>& boxes() const { return boxes_; }
  const os::MessageBoxRequest* last_box() const { return boxes_.empty() ? nullptr : &boxes_.back(); }
  const std::vector<std::string>& folder_titles() const { return folder_titles_; }
  const std::vector<std::string>& file_start_folders() const { return file_start_folders_; }
  const std::vector<std::string>& file_filters() const { return file_filters_; }
  const std::vector<std::string>& opened_folders() const { return opened_folders_; }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  const std::vector<std::string>& sounds() const { return sounds_; }
  const std::vector<UINT>& shutdowns() const { return shutdowns_; }

  // os::OsBackend:
  int ShowMessageBox(const os::MessageBoxRequest& request) override;
  os::FolderPickResult BrowseForFolder(HWND owner, const std::string& title) override;
  std::vector<std::string> PickFiles(HWND owner, const std::string& start_folder,
                                     const std::string& filter) override;
  bool OpenFolder(const std::string& path) override;
  bool OpenUrl(const std::string& url) override;
  void PlaySoundAsync(const std::string& path) override;
  bool EnableShutdownPrivilege() override { return shutdown_privilege_; }
  void ExitWindows(UINT flags, DWORD reason) override { shutdowns_.push_back(flags); }

 private:
  std::deque<int> box_answers_;
  std::deque<std::function<void()>> box_actions_;
  std::deque<os::FolderPickResult> folder_picks_;
  std::deque<std::vector<std::string>> file_picks_;
  bool shutdown_privilege_ = true;
  std::vector<os::MessageBoxRequest> boxes_;
  std::vector<std::string> folder_titles_;
  std::vector<std::string> file_start_folders_;
  std::vector<std::string> file_filters_;
  std::vector<std::string> opened_folders_;
  std::vector<std::string> opened_urls_;
  std::vector<std::string> sounds_;
  std::vector<UINT> shutdowns_;
};

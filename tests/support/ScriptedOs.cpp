/*
 * Stands in for system dialogs: a request is stored first, then answered from the front of the
 * matching queue. A box without an answer gets a default, while an unscripted picker fails the
 * test.
 */
#include "ScriptedOs.h"

#include <gtest/gtest.h>

int ScriptedOs::ShowMessageBox(const os::MessageBoxRequest& request) {
  boxes_.push_back(request);
  if (!box_actions_.empty()) {
    // Moved out and popped before it runs, so a box opened by the action does not run it again.
    // Answers are taken afterwards: with 3 and 1 queued, the inner box gets 3 and the outer one 1.
    std::function<void()> action = std::move(box_actions_.front());
    box_actions_.pop_front();
    action();
  }
  if (box_answers_.empty()) return 1;
  int answer = box_answers_.front();
  box_answers_.pop_front();
  return answer;
}

os::FolderPickResult ScriptedOs::BrowseForFolder(HWND owner, const std::string& title) {
  folder_titles_.push_back(title);
  if (folder_picks_.empty()) {
    ADD_FAILURE() << "unscripted folder picker: " << title;
    return os::FolderPickResult{};
  }
  os::FolderPickResult pick = folder_picks_.front();
  folder_picks_.pop_front();
  return pick;
}

std::vector<std::string> ScriptedOs::PickFiles(HWND owner, const std::string& start_folder,
                                               const std::string& filter) {
  file_start_folders_.push_back(start_folder);
  file_filters_.push_back(filter);
  if (file_picks_.empty()) {
    ADD_FAILURE() << "unscripted file picker in " << start_folder;
    return {};
  }
  std::vector<std::string> files = file_picks_.front();
  file_picks_.pop_front();
  return files;
}

bool ScriptedOs::OpenFolder(const std::string& path) {
  opened_folders_.push_back(path);
  return true;
}

bool ScriptedOs::OpenUrl(const std::string& url) {
  opened_urls_.push_back(url);
  return true;
}

void ScriptedOs::PlaySoundAsync(const std::string& path) { sounds_.push_back(path); }

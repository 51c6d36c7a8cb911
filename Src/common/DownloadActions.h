// Task actions shared by the task lists and the download dialogs.
#pragma once

#include <string>
#include <vector>

// Opens the host's settings window at its download page.
void ShowDownloadSettings();

// Asks the VIP observers to show their VIP guide.
void PostVipGuide();

// Asks before deleting tasks of `list`: a single task is named, several are
// not. True when the user confirmed.
bool ConfirmDelete(const std::string& list, const std::vector<int>& indices, bool all);

// Removes tasks of `list` (asking first when `confirm`), and keeps the
// module's count of ticked tasks in step.
void DeleteTasks(const std::string& list, const std::vector<int>& indices, bool confirm,
                 bool all);

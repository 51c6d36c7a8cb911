// Choosing folders and files, and showing long paths short; shared by the
// download dialogs and the local music panels.
#pragma once

#include <string>
#include <vector>

#include "WinDefs.h"

// The shell's folder picker. "" when cancelled, or when the pick named no
// file-system folder (the user is told so). A chosen path ends with a
// separator.
std::string BrowseForSaveFolder(HWND owner, const std::string& title);

// The picker for a download's save folder: BrowseForSaveFolder, refusing
// (and telling the user) a folder inside the resource cache folder.
std::string ChooseSaveFolder(HWND owner);

// The multi-selection file dialog over music files, starting in
// `start_folder` (none when empty). Full paths in the dialog's order; empty
// when cancelled.
std::vector<std::string> SelectMusicFiles(const std::string& start_folder);

// "D:\Music\Pop\Old\" becomes "D:\...\Old"; paths shorter than 4 characters
// stay as they are.
std::string ShortenPathForDisplay(const std::string& path);

// The host's well-known folders, by path kind.
//
// The module asks for the program, songs and data folders by the kinds the
// player defines; the host and tests override them with SetJxPath. Every
// folder returned ends with a separator.
#pragma once

#include <string>

enum JxPathKind {
  kJxPathProgram = 0,
  kJxPathSongs = 100,
  kJxPathData = 126,
};

// Defaults: the program folder is the folder of the running executable; the
// songs folder is $HOME/Music/UIDownload/; the data folder is the program
// folder. An unknown kind gives the program folder.
std::string GetJxPath(int kind);
void SetJxPath(int kind, const std::string& path);

// The host's current directory with a trailing separator (default: the
// process's working directory).
std::string GetJxCurrentDir();
void SetJxCurrentDir(const std::string& path);

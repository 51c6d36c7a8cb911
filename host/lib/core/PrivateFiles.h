// Files and folders of the data folder that only their owner may read: the
// stores hold download history, paths and the user name, and the catalogue's
// key grants its TLS identity. A mode given at creation is never wider than
// it should be, whatever the umask; SQLite gives a store's -wal, -shm and
// -journal files the mode of the store itself.
#pragma once

#include <cstdio>
#include <string>
#include <system_error>

namespace core {

// Makes the store's file empty and 0600 when it is not there yet, so that
// SQLite opens a private file; an existing file keeps its mode.
void PrepareStoreFile(const std::string& path);
// A new 0600 file at `path` (what was there is removed), open for writing;
// nullptr when it cannot be made.
std::FILE* CreatePrivateFile(const std::string& path);
// Like std::filesystem::create_directories; the last folder, when made now,
// is 0700.
bool MakePrivateFolder(const std::string& folder, std::error_code& error);

}  // namespace core

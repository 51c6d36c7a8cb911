// Path helpers of the host's utility library.
//
// The module keeps Windows-style paths ("D:\Music\") on every platform and
// also handles POSIX paths, so these helpers split on both '\' and '/' and,
// where they insert a separator, use the one the path already uses. Only the
// file-system calls convert to native separators, through ToNative.
#pragma once

#include <string>

namespace Dir {

// ".mp3" for "D:\Music\a.mp3": everything from the first '.' of the file
// name; "" when the file name has no '.'.
std::string GetFileExtension(const std::string& path);

// The folder part including its trailing separator: "D:\Music\a.mp3" gives
// "D:\Music\"; "" when the path has no separator.
std::string GetFilePath(const std::string& path);

// The last component: "D:\Music\Pop\Old" and "D:\Music\Pop\Old\" give "Old".
std::string GetShortFileName(const std::string& path);

bool IsExistFile(const std::string& path);
bool IsDirectory(const std::string& path);

// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateDirectory(const std::string& path);

// Whether a file can be created in `folder`: creates and removes a uniquely
// named probe file.
bool CanWriteInFolder(const std::string& folder);

// The path with a trailing separator ensured: the one the path already uses
// ('\' when it has a backslash and no '/'), else the native '/'.
std::string ConfirmDirectory(const std::string& path);

// The separator the path uses, by the rule of ConfirmDirectory.
char SeparatorOf(const std::string& path);

// The path with backslashes turned into '/', for touching the file system.
std::string ToNative(const std::string& path);

// `folder` and `name` joined by exactly one separator, the folder's own.
std::string JoinPath(const std::string& folder, const std::string& name);

// The path resolved without touching the file system: repeated separators
// and "." go, ".." takes the component before it away (never the root:
// "/", "D:\" or the "\\" of a share). A trailing separator stays; the
// separator the path uses joins the components. "/music/a/../../b/" gives
// "/b/", "D:\Music\.\Pop\..\" gives "D:\Music\".
std::string NormalizePath(const std::string& path);

// Whether the path holds a control character (NUL included), which no
// folder name a user chooses has.
bool HasControlCharacter(const std::string& path);

}  // namespace Dir

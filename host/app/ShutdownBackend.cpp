/*
 * Sits in front of the OS backend in force and forwards dialogs, file picking, opening and sounds
 * to it unchanged. The shutdown pair is handled here: the privilege request is granted without
 * asking the system, and ExitWindows either prints a line or runs systemctl, depending on the
 * mode.
 */
#include "ShutdownBackend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

ShutdownBackend::ShutdownBackend(Mode mode) : mode_(mode), previous_(os::SetBackend(this)) {}

// Restores what SetBackend returned in the constructor, so backends installed one over another
// must be destroyed in reverse order.
ShutdownBackend::~ShutdownBackend() { os::SetBackend(previous_); }

int ShutdownBackend::ShowMessageBox(const os::MessageBoxRequest& request) {
  return previous_->ShowMessageBox(request);
}

os::FolderPickResult ShutdownBackend::BrowseForFolder(HWND owner, const std::string& title) {
  return previous_->BrowseForFolder(owner, title);
}

std::vector<std::string> ShutdownBackend::PickFiles(HWND owner, const std::string& start_folder,
                                                    const std::string& filter) {
  return previous_->PickFiles(owner, start_folder, filter);
}

bool ShutdownBackend::OpenFolder(const std::string& path) { return previous_->OpenFolder(path); }

bool ShutdownBackend::OpenUrl(const std::string& url) { return previous_->OpenUrl(url); }

void ShutdownBackend::PlaySoundAsync(const std::string& path) { previous_->PlaySoundAsync(path); }

// The user asked for the shutdown; whether it really happens is the mode's.
bool ShutdownBackend::EnableShutdownPrivilege() { return true; }

void ShutdownBackend::ExitWindows(UINT flags, DWORD reason) {
  if (mode_ == Mode::kDryRun) {
    std::printf("jxhost: dry run: the computer would power off now (start jxhost with "
                "--really-shutdown to do it)\n");
    std::fflush(stdout);
    return;
  }
  std::printf("jxhost: powering the computer off\n");
  std::fflush(stdout);
  // The argument vector takes non-const char pointers, hence local arrays instead of literals.
  char program[] = "systemctl";
  char action[] = "poweroff";
  char* argv[] = {program, action, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (spawned != 0) {
    std::fprintf(stderr, "jxhost: cannot run systemctl poweroff: %s\n", std::strerror(spawned));
    return;
  }
  int status = 0;
  // Blocks the caller until systemctl ends; a signal that interrupts the wait only starts it
  // again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::fprintf(stderr, "jxhost: systemctl poweroff failed\n");
}

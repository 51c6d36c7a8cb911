#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

std::vector<std::string> ChildEnvironment(const ChildRun& run) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    const bool replaced = run.set_env.count(name) > 0 ||
                          std::find(run.unset_env.begin(), run.unset_env.end(), name) !=
                              run.unset_env.end();
    if (!replaced) env.push_back(text);
  }
  for (const auto& [name, value] : run.set_env) env.push_back(name + "=" + value);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string ReadAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, read);
  return text;
}

// Waits for the child's exit for at most `timeout`; false when it is still running.
bool WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  // Called by number: the C library's header of this call lacks C linkage.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) return true;  // Only a blocking wait is left.
  pollfd ready{pidfd, POLLIN, 0};
  int rc = 0;
  do {
    rc = poll(&ready, 1, static_cast<int>(timeout.count()));
  } while (rc < 0 && errno == EINTR);
  close(pidfd);
  return rc > 0;
}

}  // namespace

ChildResult RunChild(const ChildRun& run) {
  ChildResult result;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (!out || !err) {
    result.error = "no temporary file for the child's output";
    if (out) std::fclose(out);
    if (err) std::fclose(err);
    return result;
  }
  std::vector<std::string> argv_texts{run.program};
  argv_texts.insert(argv_texts.end(), run.args.begin(), run.args.end());
  std::vector<std::string> env_texts = ChildEnvironment(run);
  std::vector<char*> argv = Pointers(argv_texts);
  std::vector<char*> envp = Pointers(env_texts);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fileno(out), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(err), STDERR_FILENO);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, run.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.error = "cannot start " + run.program + ": " + std::strerror(spawned);
  } else {
    if (!WaitForExit(pid, run.timeout)) {
      result.timed_out = true;
      kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
  }
  std::fclose(out);
  std::fclose(err);
  return result;
}

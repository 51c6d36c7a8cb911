/*
 * Starts a program with its standard output on a pipe and its standard error in a temporary file,
 * then polls until the program exits or the deadline passes. The pipe is read while the child
 * runs, so a full pipe does not block it and its text can trigger the signal. The error file needs
 * no such draining and is read once, after the child has been reaped.
 */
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

// Copies the current environment except for the names being set or removed, then appends the new
// values. A name in both set_env and unset_env therefore ends up set.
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

// The pointers aim into `texts`, which must stay alive and unchanged until the spawn call has
// returned. The closing null marks the end of the array, as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string ReadAll(std::FILE* file) {
  std::string text;
  // The child wrote through a duplicate of this descriptor, which shares its file offset, so the
  // position stands after the child's last write.
  std::rewind(file);
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, read);
  return text;
}

// Gathers the child's standard output from `out_fd` until the child exits
// or `timeout` passes, sending the run's signal when its text appears; false
// when the child is still running.
bool GatherUntilExit(pid_t pid, int out_fd, const ChildRun& run, ChildResult& result) {
  // Called by number: the C library's header of this call lacks C linkage.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  // Fixed once, so interrupted polls and a steady flow of output cannot stretch the total time.
  const auto deadline = std::chrono::steady_clock::now() + run.timeout;
  bool exited = false;
  bool open = true;
  while (!exited) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // poll skips a negative descriptor. Once the output has ended, leaving the pipe in would
    // report a hang-up on every turn and make the loop spin.
    pollfd ready[2] = {{open ? out_fd : -1, POLLIN, 0}, {pidfd, POLLIN, 0}};
    const int rc = poll(ready, 2, static_cast<int>(left.count()));
    if (rc < 0 && errno == EINTR) continue;
    if (rc < 0) break;
    if (ready[0].revents & (POLLIN | POLLHUP)) {
      char buffer[4096];
      const ssize_t got = read(out_fd, buffer, sizeof(buffer));
      if (got > 0) result.out.append(buffer, static_cast<size_t>(got));
      if (got == 0) open = false;
    }
    // Searches all output gathered so far, not just the last chunk, so a text split across two
    // reads is still found.
    const bool due = (!run.signal_after_output.empty() &&
                      result.out.find(run.signal_after_output) != std::string::npos) ||
                     (run.signal_when && run.signal_when(result.out));
    if (!result.signalled && due) {
      kill(pid, run.signal);
      result.signalled = true;
    }
    // Without a pidfd the end of the output stands for the end of the child.
    exited = (pidfd >= 0 && (ready[1].revents & POLLIN)) || (pidfd < 0 && !open);
  }
  if (pidfd >= 0) close(pidfd);
  char buffer[4096];
  ssize_t got = 0;
  // The exit can be noticed while output is still in the pipe, since a turn reads at most 4096
  // bytes. The descriptor is non-blocking, so this ends even if a descendant of the child still
  // holds the write end.
  while (exited && (got = read(out_fd, buffer, sizeof(buffer))) > 0)
    result.out.append(buffer, static_cast<size_t>(got));
  return exited;
}

}  // namespace

ChildResult RunChild(const ChildRun& run) {
  ChildResult result;
  int out_pipe[2] = {-1, -1};
  std::FILE* err = std::tmpfile();
  // Close-on-exec keeps both pipe ends from leaking into the child; the copy that dup2 makes for
  // its standard output does not carry the flag.
  if (!err || pipe2(out_pipe, O_CLOEXEC) != 0) {
    result.error = "no pipe or temporary file for the child's output";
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
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(err), STDERR_FILENO);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, run.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end, the pipe would never report end of file.
  close(out_pipe[1]);
  if (spawned != 0) {
    result.error = "cannot start " + run.program + ": " + std::strerror(spawned);
  } else {
    // The end of the child's output is read without waiting.
    fcntl(out_pipe[0], F_SETFL, O_NONBLOCK);
    if (!GatherUntilExit(pid, out_pipe[0], run, result)) {
      result.timed_out = true;
      kill(pid, SIGKILL);
    }
    int status = 0;
    // Reaps the child in both cases, after a normal exit or the kill above, and starts again when
    // a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with status 3 gives 3; a child ended by a signal keeps the initial -1.
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    result.err = ReadAll(err);
  }
  close(out_pipe[0]);
  std::fclose(err);
  return result;
}

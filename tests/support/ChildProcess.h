// Runs a program as a child process, for tests of the built jxhost: its
// environment is this one with some variables set or removed, its output is
// gathered, and its run is bounded (a child that outlives the timeout is
// killed and reported as timed out).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ChildRun {
  std::string program;
  std::vector<std::string> args;
  // Set in the child's environment.
  std::map<std::string, std::string> set_env;
  // Removed from the child's environment.
  std::vector<std::string> unset_env;
  std::chrono::milliseconds timeout{20000};
  // When set, `signal` goes to the child once its standard output holds
  // this text (once).
  std::string signal_after_output;
  // When set, `signal` goes to the child once this holds for its standard
  // output so far (once).
  std::function<bool(const std::string&)> signal_when;
  int signal = 0;
};

struct ChildResult {
  // The exit status, or -1 when the child did not exit normally.
  int exit_code = -1;
  bool timed_out = false;
  std::string out;
  std::string err;
  // True when the signal of signal_after_output was sent.
  bool signalled = false;
  // Why the child could not be started, when it could not.
  std::string error;
};

ChildResult RunChild(const ChildRun& run);

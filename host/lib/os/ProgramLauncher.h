// Starts an outside program (the file browser, the web browser, the shutdown
// command) from an argument vector, never through a shell, so that no text
// of a path or an address is read as a command. The program runs detached:
// the caller waits only until it has been executed.
#pragma once

#include <string>
#include <vector>

namespace os {

// `argv[0]` is looked up on PATH. False (with `error` set) when the vector is
// empty or the program cannot be executed.
bool LaunchProgram(const std::vector<std::string>& argv, std::string* error = nullptr);

// True for an absolute http or https address with a host and no blank or
// control character; the only addresses handed to a browser.
bool IsWebAddress(const std::string& address);

}  // namespace os

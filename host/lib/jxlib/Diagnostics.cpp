/*
 * Passes diagnostics to one replaceable handler, which writes to stderr until another is set. The
 * mutex guards only the handler variable, and a handler that throws has its report written to
 * stderr instead.
 */
#include "JxLib/Diagnostics.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace JxLib {
namespace {

void WriteToStderr(const std::string& expression, const std::string& where) {
  std::fprintf(stderr, "diagnostic: %s at %s\n", expression.c_str(), where.c_str());
}

std::mutex& HandlerMutex() {
  static std::mutex mutex;
  return mutex;
}

DiagnosticHandler& CurrentHandler() {
  static DiagnosticHandler handler = WriteToStderr;
  return handler;
}

}  // namespace

void DiagnosticAssert(const char* expression, const std::string& where) {
  DiagnosticHandler handler;
  {
    // The handler is copied under the lock, so a swap during the call cannot destroy the one that
    // is running.
    std::lock_guard<std::mutex> lock(HandlerMutex());
    handler = CurrentHandler();
  }
  // Called outside the lock so that a handler may report or swap handlers.
  try {
    handler(expression ? expression : "", where);
  } catch (...) {
    WriteToStderr(expression ? expression : "", where);
  }
}

DiagnosticHandler SetDiagnosticHandler(DiagnosticHandler handler) {
  std::lock_guard<std::mutex> lock(HandlerMutex());
  DiagnosticHandler previous = std::move(CurrentHandler());
  // An empty handler brings the stderr writer back, so the stored handler can always be called.
  CurrentHandler() = handler ? std::move(handler) : DiagnosticHandler(WriteToStderr);
  return previous;
}

}  // namespace JxLib

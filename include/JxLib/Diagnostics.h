// The diagnostic assertion facility shared by the module and its host.
//
// Observer dispatchers and readers report broken invariants here instead of
// crashing: the expression text names what was wrong ("content", "false",
// "type", "count") and `where` names the reporting place. The host library
// defines the facility; tests install a recorder to assert on reports.
#pragma once

#include <functional>
#include <string>

namespace JxLib {

using DiagnosticHandler =
    std::function<void(const std::string& expression, const std::string& where)>;

// Reports one broken invariant. Never throws.
void DiagnosticAssert(const char* expression, const std::string& where);

// Replaces the handler; returns the previous one. An empty handler restores
// the default, which writes one line to standard error.
DiagnosticHandler SetDiagnosticHandler(DiagnosticHandler handler);

}  // namespace JxLib

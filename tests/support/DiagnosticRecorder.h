// Records the diagnostics reported while it lives, as "expression@where",
// and puts the previous handler back when it goes.
#pragma once

#include <string>
#include <vector>

#include "JxLib/Diagnostics.h"

class DiagnosticRecorder {
 public:
  DiagnosticRecorder()
      : previous_(JxLib::SetDiagnosticHandler(
            [this](const std::string& expression, const std::string& where) {
              reports_.push_back(expression + "@" + where);
            })) {}
  DiagnosticRecorder(const DiagnosticRecorder&) = delete;
  DiagnosticRecorder& operator=(const DiagnosticRecorder&) = delete;
  ~DiagnosticRecorder() { JxLib::SetDiagnosticHandler(previous_); }

  std::vector<std::string>& reports() { return reports_; }

 private:
  std::vector<std::string> reports_;
  JxLib::DiagnosticHandler previous_;
};

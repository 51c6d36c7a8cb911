/*
 * Checks that a diagnostic goes to the installed handler, or to stderr when there is none. The
 * handler is shared by the process and setting one returns its predecessor, so each test restores
 * the previous one before the locals its own handler uses go out of scope.
 */
#include "JxLib/Diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(DiagnosticsTest, HandlerSwapsAndDefaultWritesToStderr) {
  std::vector<std::pair<std::string, std::string>> reports;
  JxLib::DiagnosticHandler previous = JxLib::SetDiagnosticHandler(
      [&](const std::string& expression, const std::string& where) {
        reports.emplace_back(expression, where);
      });
  JxLib::DiagnosticAssert("count", "OnSongDeleted");
  // A null expression must reach the handler as an empty string, since a std::string cannot be
  // built from null.
  JxLib::DiagnosticAssert(nullptr, "Reader");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], std::make_pair(std::string("count"), std::string("OnSongDeleted")));
  EXPECT_EQ(reports[1].first, "");

  JxLib::DiagnosticHandler recorder = JxLib::SetDiagnosticHandler(nullptr);
  EXPECT_TRUE(recorder) << "the recorder is handed back";
  testing::internal::CaptureStderr();
  JxLib::DiagnosticAssert("type", "Dispatch");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "diagnostic: type at Dispatch\n");
  JxLib::SetDiagnosticHandler(previous);
}

TEST(DiagnosticsTest, HandlerMayReportAgain) {
  int calls = 0;
  JxLib::DiagnosticHandler previous = JxLib::SetDiagnosticHandler(
      [&](const std::string& expression, const std::string& where) {
        // Only the first call reports again, which ends the recursion after two calls. With a
        // plain lock held around the handler, the nested report would hang.
        if (++calls == 1)
          JxLib::DiagnosticAssert("nested", where);
      });
  JxLib::DiagnosticAssert("outer", "Test");
  EXPECT_EQ(calls, 2) << "the handler runs outside the lock";
  JxLib::SetDiagnosticHandler(previous);
}

}  // namespace

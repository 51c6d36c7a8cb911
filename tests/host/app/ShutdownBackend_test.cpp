// The app's timed shutdown: a dry run says what it would do and does nothing.
#include "ShutdownBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedOs.h"

namespace {

TEST(ShutdownBackendTest, ADryRunOnlyPrintsAndLeavesTheOtherServicesToTheEarlierBackend) {
  ScriptedOs scripted;
  // The backend in use is global to the process. The earlier one is kept so that the last line can
  // restore it for other tests.
  os::OsBackend* before = os::SetBackend(&scripted);
  {
    // Constructing the object installs it as the current backend, and the end of this block puts
    // the scripted one back.
    ShutdownBackend shutdown(ShutdownBackend::Mode::kDryRun);
    EXPECT_EQ(&os::Backend(), &shutdown);
    EXPECT_TRUE(os::Backend().EnableShutdownPrivilege()) << "the module goes on to the shutdown";
    testing::internal::CaptureStdout();
    os::Backend().ExitWindows(5, 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("dry run: the computer would power off now"), std::string::npos)
        << printed;
    // An address opened during the dry run must still reach the scripted backend: only the
    // shutdown is held back.
    os::Backend().OpenUrl("http://127.0.0.1/");
    EXPECT_EQ(scripted.opened_urls(), std::vector<std::string>{"http://127.0.0.1/"});
  }
  EXPECT_EQ(&os::Backend(), &scripted) << "the earlier backend is back";
  os::SetBackend(before);
}

}  // namespace

// The OS layer's default backend, in force until a host installs its own,
// refuses every service and says so.
#include "os/OsServices.h"

#include <gtest/gtest.h>

namespace {

TEST(OsServicesTest, TheDefaultBackendOpensNothingAndRefusesTheShutdown) {
  os::OsBackend& backend = os::Backend();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(backend.OpenUrl("https://example.com/"));
  EXPECT_FALSE(backend.OpenFolder("/tmp"));
  EXPECT_FALSE(backend.EnableShutdownPrivilege());
  EXPECT_EQ(MessageBoxA(nullptr, "text", "Jx提示", MB_OK), IDCANCEL);
  EXPECT_TRUE(backend.BrowseForFolder(nullptr, "title").cancelled);
  EXPECT_TRUE(backend.PickFiles(nullptr, "/tmp", "*.mp3").empty());
  const std::string reports = testing::internal::GetCapturedStderr();
  EXPECT_NE(reports.find("open address"), std::string::npos) << "an unscripted call is visible";
}

}  // namespace

/*
 * Checks the global service accessors through three phases: before installation they return usable
 * fallback objects, after installation the very objects passed in, and after removal no longer the
 * test's data manager. The diagnostic handler counts how often a fallback is announced.
 */
#include "core/HostServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JxLib/Diagnostics.h"
#include "core/ConfigStore.h"
#include "core/DataManager.h"
#include "core/MessageManager.h"
#include "host/ConfigManager.h"
#include "host/DataManager.h"
#include "host/MessageManager.h"

namespace {

class FakeModule : public IData {};

TEST(HostServicesTest, AccessorsReturnTheInstalledServicesOrSafeStandIns) {
  std::vector<std::string> diagnostics;
  JxLib::DiagnosticHandler previous = JxLib::SetDiagnosticHandler(
      [&](const std::string& expression, const std::string&) { diagnostics.push_back(expression); });

  ASSERT_NE(AfxGetDataManager(), nullptr);
  ASSERT_NE(AfxGetMessageManager(), nullptr);
  ASSERT_NE(AfxGetConfigManager(), nullptr);
  EXPECT_EQ(AfxGetDataManager()->GetData("moddownload"), nullptr);
  int number = 0;
  // Starting from 0, a result of 4 shows that the fallback wrote the supplied default.
  AfxGetConfigManager()->GetConfigInt("Setting", "ShowDownType", number, 4);
  EXPECT_EQ(number, 4);
  AfxGetDataManager();
  // Six accessor calls so far touched three services, so repeated calls add no report.
  EXPECT_EQ(diagnostics.size(), 3u) << "each stand-in is reported once";

  CDataManager data;
  CMessageManager messages;
  CConfigStore config(":memory:");
  FakeModule module;
  data.Register("IMainFrame", &module);
  core::InstallHostServices(&data, &messages, &config);
  EXPECT_EQ(GetDataAs<FakeModule>("IMainFrame"), &module);
  EXPECT_EQ(AfxGetMessageManager(), &messages);
  EXPECT_EQ(AfxGetConfigManager(), &config);
  // The installed services are locals of this test, so they are removed before they go out of
  // scope.
  core::RemoveHostServices();
  EXPECT_NE(AfxGetDataManager(), &data);

  JxLib::SetDiagnosticHandler(previous);
}

}  // namespace

// The reference host's real download module in the test host: the catalogue
// server on 127.0.0.1 and a DownloadModule on a data folder of the host's
// temporary folder, registered as "moddownload" in place of the scripted
// one. Transfers run on real threads, so tests wait for what they expect
// with PumpUntil, which pumps the UI loop up to a bounded time.
//
// TYPICAL USAGE
//   TestHost host;
//   LoopbackDownloads downloads(host);
//   downloads.module().AddDownloadTasks(...);
//   ASSERT_TRUE(PumpUntil(host.loop(), [&] { return downloads.module().IsDownloadIdle(); }));
#pragma once

#include <memory>
#include <string>

#include "download/CatalogueServer.h"
#include "download/DownloadModule.h"
#include "download/SongCatalogue.h"

class TestHost;

class LoopbackDownloads {
 public:
  explicit LoopbackDownloads(TestHost& host,
                             const modules::SongCatalogue& catalogue =
                                 modules::SongCatalogue::Shipped());
  LoopbackDownloads(const LoopbackDownloads&) = delete;
  LoopbackDownloads& operator=(const LoopbackDownloads&) = delete;
  ~LoopbackDownloads();

  modules::CatalogueServer& server() { return server_; }
  modules::DownloadModule& module() { return *module_; }
  // Read by the next Restart (and used by the first module).
  modules::DownloadModuleOptions& options() { return options_; }
  const std::string& save_folder() const { return options_.save_folder; }

  // Destroys the module and makes it again on the same data folder, as a
  // restart of the host would.
  void Restart();
  // The whole content of a file, "" when it cannot be read.
  static std::string ReadFile(const std::string& path);
  // The bytes the server serves for a resource.
  std::string ServedBytes(const std::string& resource);

 private:
  void Make();

  TestHost& host_;
  const modules::SongCatalogue& catalogue_;
  modules::CatalogueServer server_;
  modules::DownloadModuleOptions options_;
  std::unique_ptr<modules::DownloadModule> module_;
};

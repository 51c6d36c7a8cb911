/*
 * Starts the catalogue server, points the module's options at its address and certificate, and
 * registers the module with the host. The host is given a raw pointer, so the module is
 * unregistered before it is destroyed.
 */
#include "LoopbackDownloads.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestHost.h"

LoopbackDownloads::LoopbackDownloads(TestHost& host, const modules::SongCatalogue& catalogue)
    : host_(host),
      catalogue_(catalogue),
      server_(catalogue, host.temp_dir() + "catalogue/", host.temp_dir() + "certificate/") {
  std::string error;
  EXPECT_TRUE(server_.Start(error)) << error;
  options_.data_folder = host.temp_dir() + "downloads/";
  options_.save_folder = host.temp_dir() + "saved/";
  options_.phone_folder = host.temp_dir() + "phone/";
  options_.catalogue_url = server_.https_url();
  options_.transfer.ca_file = server_.certificate_file();
  options_.transfer.stall_seconds = 2;
  options_.transfer.retry_delay_ms = 20;
  options_.transfer.progress_interval_ms = 50;
  Make();
}

// The server stops last, so it is still there while the module shuts down.
LoopbackDownloads::~LoopbackDownloads() {
  host_.data().Unregister("moddownload");
  module_.reset();
  server_.Stop();
}

void LoopbackDownloads::Make() {
  module_ = std::make_unique<modules::DownloadModule>(catalogue_, options_);
  host_.data().Register("moddownload", module_.get());
}

void LoopbackDownloads::Restart() {
  host_.data().Unregister("moddownload");
  module_.reset();
  // Runs what is already queued on the loop before the new module takes the old one's place.
  host_.RunUntilIdle();
  Make();
}

std::string LoopbackDownloads::ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Reads the server's file from disk rather than over the network, so a test can compare a download
// with its source.
std::string LoopbackDownloads::ServedBytes(const std::string& resource) {
  return ReadFile(server_.FilePath(resource));
}

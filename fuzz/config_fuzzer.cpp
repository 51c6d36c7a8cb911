// The configuration store opened on a file of arbitrary bytes, then read and
// written: whatever the file holds, the store opens (moving a damaged file
// aside or falling back to memory), answers with values or defaults and
// keeps what is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "JxLib/Diagnostics.h"
#include "ScratchFolder.h"
#include "core/ConfigStore.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    JxLib::SetDiagnosticHandler([](const std::string&, const std::string&) {});
    return MakeScratchFolder("config");
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = Folder();
  const std::string path = (folder / "config.db").string();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) fs::remove(entry.path(), error);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data),
                                               static_cast<std::streamsize>(size));
  {
    CConfigStore store(path);
    std::string text;
    store.GetConfigString("Setting", "songpath", text, "");
    int number = 0;
    store.GetConfigInt("downloadsetting", "downsongtype", number, 1);
    std::int64_t wide = 0;
    store.QueryConfigLong("Setting", "TimingShutDownTime", wide);
    bool flag = false;
    store.GetConfigBool("Setting", "NoTipDownSongEver", flag, true);
    store.SetConfigString("Setting", "temppath", "/cache", false);
    store.SetConfigInt("Setting", "ShowDownType", 2);
    int kept = 0;
    store.GetConfigInt("Setting", "ShowDownType", kept, 0);
    std::string cache;
    store.GetConfigString("Setting", "temppath", cache, "");
    if (kept != 2 || cache != "/cache") std::abort();
  }
  return 0;
}

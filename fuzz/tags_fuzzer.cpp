// The library's tag reader on arbitrary files: the first byte picks the
// extension (so the type TagLib reads it as), the rest is the file. The
// legacy field texts are decoded and encoded from the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchFolder.h"
#include "library/LegacyTagText.h"
#include "library/TagReader.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kExtensions[] = {".mp3", ".flac", ".ape", ".wav", ".wma",
                                       ".ogg", ".m4a",  ".tta", ".mp2", ".txt"};

const fs::path& Folder() {
  static const fs::path folder = MakeScratchFolder("tags");
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string path =
      (Folder() / (std::string("track") + kExtensions[data[0] % std::size(kExtensions)])).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  modules::TrackRecord track;
  track.path = path;
  if (modules::TagReader::Read(track) && track.format == 0) std::abort();
  std::error_code ignored;
  fs::remove(path, ignored);

  const std::string text = modules::LegacyTagText::Decode(bytes);
  modules::LegacyTagText::Decode(modules::LegacyTagText::Encode(text));
  return 0;
}

/*
 * Looks for a table of sample files below the resource folder, one row at a time. The first row
 * that fails becomes the whole message, so the table's order decides which problem is named, and a
 * later one shows up on the next run.
 */
#include "ServedFiles.h"

#include <filesystem>
#include <system_error>

namespace {

struct ServedFile {
  const char* folder;
  const char* file;
  const char* what;
};

// One file for each folder that the build fills, made by its own step.
constexpr ServedFile kServedFiles[] = {
    {"skin/base", "MainFrame.xml", "the skins"},
    {"skin/base", "channel_tab_hot.png", "the skins' images"},
    {"web", "index.html", "the web client"},
    {"web", "jxfont.ttf", "the web client's font"},
    {"webdata/netsong", "jxbridge.js", "the page folder"},
    {"res", "jxfinish.wav", "the sounds"},
};

}  // namespace

std::string ServedFiles::Missing(const std::string& resource_dir) {
  for (const ServedFile& served : kServedFiles) {
    const std::filesystem::path folder = std::filesystem::path(resource_dir) / served.folder;
    std::error_code error;
    // The error_code overloads report a missing path or a failed lookup as false instead of
    // throwing. With "/r/" and no web folder, the index.html row yields "the folder /r/web is
    // missing (the web client)".
    if (std::filesystem::is_regular_file(folder / served.file, error)) continue;
    const std::string problem =
        std::filesystem::is_directory(folder, error)
            ? folder.string() + " lacks " + served.file + " (" + served.what + ")"
            : "the folder " + folder.string() + " is missing (" + served.what + ")";
    return problem + "; build the jxhost target (./jx run builds it) or name the folder that " +
           "holds skin/, web/, webdata/ and res/ with --resources";
  }
  return "";
}

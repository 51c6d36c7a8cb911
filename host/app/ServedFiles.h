// The files that jxhost loads and serves from its resource folder: the skins
// and their images, the web client and its font, the page folder and the
// sounds. A build of the jxhost target makes them all; a folder that lacks
// one of them would start a host whose address answers 404, so jxhost checks
// them before it touches anything.
#pragma once

#include <string>

class ServedFiles {
 public:
  // Empty when every file is there; otherwise names the missing folder or
  // file below `resource_dir` (which ends with a separator) and how to make
  // it.
  static std::string Missing(const std::string& resource_dir);
};

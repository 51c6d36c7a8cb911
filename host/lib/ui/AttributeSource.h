// Names the skin file and attribute being applied, so that a value the
// attribute parsers refuse is reported where a skin author can find it.
// The skin builder holds one while it sets each attribute; the parsers ask
// Describe() when they report.
#pragma once

#include <string>

namespace ui {

class AttributeSource {
 public:
  AttributeSource(std::string file, std::string attribute);
  AttributeSource(const AttributeSource&) = delete;
  AttributeSource& operator=(const AttributeSource&) = delete;
  ~AttributeSource();

  // "attribute \"pos\" of skin\base\x.xml", or "attribute" outside a skin.
  static std::string Describe();

 private:
  const AttributeSource* outer_;
  const std::string file_;
  const std::string attribute_;
};

}  // namespace ui

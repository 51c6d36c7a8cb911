// Fonts by skin name ("Main.PlayControl", "Default.FontName") and text
// measurement with FreeType on the font file that the renderer also uses.
// Advances are cached per size and code point, so measuring a row's texts
// costs a few table look-ups.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "WinDefs.h"

namespace ui {

struct FontSpec {
  int size_px = 12;
  bool bold = false;
  bool underline = false;
};

class FontRegistry {
 public:
  static FontRegistry& Get();

  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;
  ~FontRegistry();

  void Define(const std::string& name, FontSpec font_spec);
  // An unknown name gets the default font.
  FontSpec Find(const std::string& name) const;

  // Width and height of `text` (UTF-8) in the named font.
  SIZE Measure(const std::string& text, const std::string& font) const;

  // The font file measured and served to the renderer.
  static std::string FontFilePath();

 private:
  class Measurer;

  FontRegistry();

  std::map<std::string, FontSpec> fonts_;
  std::unique_ptr<Measurer> measurer_;
};

}  // namespace ui

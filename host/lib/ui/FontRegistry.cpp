/*
 * Maps skin font names to specs and measures text with FreeType. Measure resolves the name, then
 * the Measurer decodes the UTF-8 text and adds up glyph advances, loading each one on first use
 * and caching it per pixel size. When the font file cannot be opened, estimates take the place of
 * real metrics, so measuring still gives a result. Measure is const but fills these caches without
 * a lock, so calls must not overlap.
 */
#include "ui/FontRegistry.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "JxLib/Diagnostics.h"

#ifndef UIDOWNLOAD_FONT_FILE
#define UIDOWNLOAD_FONT_FILE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace ui {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 code point at `i` and moves past it; a malformed
// sequence gives U+FFFD for its first byte.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  unsigned char lead = byte(i);
  // The lead byte's high bits give the length: 0xE4 starts a three-byte sequence. Zero marks a
  // byte that cannot lead, such as a stray continuation byte.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  // The mask keeps the lead's payload bits, and each further byte adds six. For E4 B8 AD, 0xE4 &
  // 0x0F is 4, then 0x138, then 0x4E2D.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      // Skipping one byte only keeps a valid character after the break: C3 41 gives U+FFFD and
      // then 'A'.
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  i += length;
  return cp;
}

}  // namespace

// FreeType measurement with advances cached per pixel size.
class FontRegistry::Measurer {
 public:
  Measurer() {
    std::string path = FontFilePath();
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
    } else if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
      face_ = nullptr;
    }
    // Reported once, on construction; later measurements use the estimates silently.
    if (!face_) JxLib::DiagnosticAssert("font", "FontRegistry: cannot open " + path);
  }
  ~Measurer() {
    // The face goes first, because closing the library also destroys the faces opened from it.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }

  // Sum of advances in pixels (fractional), and the rounded line height.
  double Width(const std::string& text, int size_px, bool bold) {
    // The reference stays valid while other sizes are added, since unordered_map does not move its
    // elements on a rehash.
    SizeCache& cache = CacheFor(size_px);
    double width = 0;
    for (size_t i = 0; i < text.size();) {
      char32_t cp = NextCodePoint(text, i);
      // Control characters such as tabs and line breaks add no width, not even the bold pixel.
      if (cp < 0x20) continue;
      // Bold adds one pixel per character outside the cache, so bold and regular text share the
      // cached advances.
      width += Advance(cache, size_px, cp) + (bold ? 1 : 0);
    }
    return width;
  }

  int LineHeight(int size_px) { return CacheFor(size_px).line_height; }

 private:
  struct SizeCache {
    std::array<double, 128> ascii;
    std::unordered_map<char32_t, double> others;
    int line_height = 0;
  };

  SizeCache& CacheFor(int size_px) {
    auto it = caches_.find(size_px);
    if (it != caches_.end()) return it->second;
    SizeCache& cache = caches_[size_px];
    // Minus one marks an advance not loaded yet; Advance takes values from 0 up as cached.
    cache.ascii.fill(-1);
    // Stands as the line height when the size cannot be selected.
    cache.line_height = size_px;
    if (SelectSize(size_px)) {
      // FreeType gives the height in 64ths of a pixel, so 960 becomes 15.
      cache.line_height =
          static_cast<int>(std::lround(face_->size->metrics.height / 64.0));
    }
    return cache;
  }

  // The face holds one size at a time and all caches share it, so the size is selected again
  // before a glyph is loaded.
  bool SelectSize(int size_px) {
    if (!face_) return false;
    if (selected_size_ == size_px) return true;
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size_px)) != 0) return false;
    selected_size_ = size_px;
    return true;
  }

  double Advance(SizeCache& cache, int size_px, char32_t cp) {
    if (cp < 128 && cache.ascii[cp] >= 0) return cache.ascii[cp];
    if (cp >= 128) {
      auto it = cache.others.find(cp);
      if (it != cache.others.end()) return it->second;
    }
    double advance = LoadAdvance(size_px, cp);
    if (cp < 128) {
      cache.ascii[cp] = advance;
    } else {
      cache.others.emplace(cp, advance);
    }
    return advance;
  }

  // Called on a cache miss. Without the font, at 12 pixels, an ASCII character counts 6.6 and any
  // other 12.
  double LoadAdvance(int size_px, char32_t cp) {
    // Without the font file: a plain estimate, wide glyphs for non-ASCII.
    if (!SelectSize(size_px)) return cp < 128 ? size_px * 0.55 : size_px;
    // A character the font lacks gives index 0, the missing-glyph shape, and is measured as that.
    FT_UInt glyph = FT_Get_Char_Index(face_, cp);
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
      return size_px * 0.5;
    }
    // Unhinted advances (16.16) agree with renderers that lay text out
    // with fractional positions.
    return face_->glyph->linearHoriAdvance / 65536.0;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int selected_size_ = 0;
  std::unordered_map<int, SizeCache> caches_;
};

FontRegistry& FontRegistry::Get() {
  static FontRegistry registry;
  return registry;
}

// These names exist before any skin is loaded; a skin that defines one of them replaces it.
FontRegistry::FontRegistry() : measurer_(std::make_unique<Measurer>()) {
  Define("Default.FontName", FontSpec{12, false, false});
  Define("Main.PlayControl", FontSpec{12, false, false});
  Define("Default.Underline", FontSpec{12, false, true});
}

FontRegistry::~FontRegistry() = default;

void FontRegistry::Define(const std::string& name, FontSpec font_spec) {
  // Keeps sizes positive, so none can equal the 0 that selected_size_ holds before the first
  // selection.
  if (font_spec.size_px <= 0) font_spec.size_px = FontSpec().size_px;
  fonts_[name] = font_spec;
}

FontSpec FontRegistry::Find(const std::string& name) const {
  auto it = fonts_.find(name);
  return it == fonts_.end() ? FontSpec() : it->second;
}

SIZE FontRegistry::Measure(const std::string& text, const std::string& font) const {
  FontSpec font_spec = Find(font);
  double width = measurer_->Width(text, font_spec.size_px, font_spec.bold);
  // Rounds up so that the text fits. The small subtraction absorbs summing noise: 24.0000001 stays
  // 24 instead of becoming 25. An empty text has width 0 but still a full line height.
  return SIZE{static_cast<int>(std::ceil(width - 1e-6)), measurer_->LineHeight(font_spec.size_px)};
}

std::string FontRegistry::FontFilePath() { return UIDOWNLOAD_FONT_FILE; }

}  // namespace ui

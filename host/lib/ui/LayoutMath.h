// Rectangle arithmetic of the layouts, saturating at the limits of int, so
// that skin numbers of any size that parses (pos, inset, padding, child
// padding, widths) place controls without signed overflow.
#pragma once

#include <cstdint>

#include "WinDefs.h"

namespace ui {

// a + b and a - b, clamped to int.
inline int AddClamped(int a, int b) { return ClampToInt(std::int64_t{a} + b); }
inline int SubClamped(int a, int b) { return ClampToInt(std::int64_t{a} - b); }

// The rectangle with each edge moved inwards by the matching edge of `by`.
inline RECT DeflateRect(const RECT& rect, const RECT& by) {
  return RECT{AddClamped(rect.left, by.left), AddClamped(rect.top, by.top),
              SubClamped(rect.right, by.right), SubClamped(rect.bottom, by.bottom)};
}

// The rectangle moved by (dx, dy).
inline RECT OffsetRect(const RECT& rect, int dx, int dy) {
  return RECT{AddClamped(rect.left, dx), AddClamped(rect.top, dy), AddClamped(rect.right, dx),
              AddClamped(rect.bottom, dy)};
}

}  // namespace ui

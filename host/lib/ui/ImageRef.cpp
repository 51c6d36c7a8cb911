/*
 * Reads an image attribute once and draws from the result. The constructor takes a text without
 * quotes or equals signs as a bare file name and gives anything else to ReadPairs. On an error
 * only text_ is kept: file_ stays empty, which makes Draw do nothing. DestIn turns the optional
 * dest into a rectangle inside the control each time, so it follows the control's current
 * position.
 */
#include "ui/ImageRef.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "JxLib/Diagnostics.h"
#include "ui/AttributeSource.h"
#include "ui/Canvas.h"

namespace ui {
namespace {

constexpr std::string_view kSpaces = " \t\r\n";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// Four integers "l,t,r,b" with r >= l and b >= t; an empty string when they
// are, otherwise what is wrong with them.
std::string ReadDest(std::string_view text, RECT& dest) {
  std::vector<int> numbers;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma the count is npos and the part is the rest of the text.
    const std::string_view part = Trim(text.substr(0, comma));
    int number = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    // from_chars stops at the first character it cannot use, so the end check rejects "12px". The
    // empty check rejects "1,,2" and a trailing comma.
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
      return "dest needs four whole numbers l,t,r,b";
    }
    numbers.push_back(number);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (numbers.size() != 4) return "dest needs four whole numbers l,t,r,b";
  dest = RECT{numbers[0], numbers[1], numbers[2], numbers[3]};
  // Equal edges pass: a dest of zero width or height is valid and draws nothing.
  if (dest.right < dest.left || dest.bottom < dest.top) return "dest ends before it starts";
  return {};
}

// A non-empty error means the other fields must not be used.
struct Parsed {
  std::string file;
  std::optional<RECT> dest;
  std::string error;
};

Parsed Fail(std::string error) {
  Parsed parsed;
  parsed.error = std::move(error);
  return parsed;
}

// The pairs key='value' (or key="value"), separated by blanks.
Parsed ReadPairs(std::string_view text) {
  Parsed parsed;
  bool has_file = false;
  while (true) {
    text = Trim(text);
    if (text.empty()) break;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return Fail("expected key='value'");
    const std::string_view key = Trim(text.substr(0, equals));
    text = Trim(text.substr(equals + 1));
    if (text.empty() || (text.front() != '\'' && text.front() != '"')) {
      return Fail("the value of " + std::string(key) + " is not quoted");
    }
    // Only the same kind of quote closes a value, so a double-quoted file name may contain an
    // apostrophe.
    const std::size_t close = text.find(text.front(), 1);
    if (close == std::string_view::npos) return Fail("a quote is not closed");
    // Cuts out what lies between the quotes: for 'a.png' the closing quote is at 6, so five
    // characters are taken from position 1.
    const std::string_view value = text.substr(1, close - 1);
    text.remove_prefix(close + 1);
    if (key == "file") {
      if (has_file) return Fail("file is given twice");
      has_file = true;
      parsed.file = std::string(Trim(value));
    } else if (key == "dest") {
      if (parsed.dest) return Fail("dest is given twice");
      RECT dest{};
      std::string error = ReadDest(value, dest);
      if (!error.empty()) return Fail(std::move(error));
      parsed.dest = dest;
    } else {
      return Fail("unknown key \"" + std::string(key) + "\"");
    }
  }
  // Catches both a missing file key and a blank value; a dest alone is not enough.
  if (parsed.file.empty()) return Fail("no file");
  return parsed;
}

}  // namespace

ImageRef::ImageRef(std::string text) : text_(std::move(text)) {
  const std::string_view trimmed = Trim(text_);
  if (trimmed.empty()) return;
  // One equals sign or quote is enough to have the text read as pairs, so a file name containing
  // either must be given as file="...".
  if (trimmed.find_first_of("='\"") == std::string_view::npos) {
    file_ = std::string(trimmed);
    return;
  }
  Parsed parsed = ReadPairs(trimmed);
  if (!parsed.error.empty()) {
    // Describe is asked here, during construction, so the ImageRef must be made while the
    // attribute's AttributeSource is alive for the report to name it.
    JxLib::DiagnosticAssert("skin image", AttributeSource::Describe() + ": \"" + text_ + "\", " +
                                              parsed.error + "; nothing drawn");
    return;
  }
  file_ = std::move(parsed.file);
  dest_ = parsed.dest;
}

RECT ImageRef::DestIn(const RECT& pos) const {
  if (!dest_) return pos;
  // In 64 bits, so that a far dest cannot overflow before it is clamped.
  auto clamp = [](long long value, int low, int high) {
    // std::clamp needs low <= high; the max keeps that true for a control whose edges are
    // reversed.
    return static_cast<int>(std::clamp<long long>(value, low, std::max(low, high)));
  };
  RECT rect;
  rect.left = clamp(static_cast<long long>(pos.left) + dest_->left, pos.left, pos.right);
  rect.top = clamp(static_cast<long long>(pos.top) + dest_->top, pos.top, pos.bottom);
  // dest holds corners, not a size, so the right edge also counts from pos.left. With pos
  // 100,50,200,90 and dest 80,10,150,30 the result is 180,60,200,80. Using rect.left as the lower
  // bound keeps the width from going negative.
  rect.right = clamp(static_cast<long long>(pos.left) + dest_->right, rect.left, pos.right);
  rect.bottom = clamp(static_cast<long long>(pos.top) + dest_->bottom, rect.top, pos.bottom);
  return rect;
}

void ImageRef::Draw(ICanvas& canvas, const RECT& pos) const {
  if (file_.empty()) return;
  const RECT rect = DestIn(pos);
  // A dest wholly outside the control is clamped to an empty rectangle on its edge and skipped
  // here.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  canvas.DrawImage(file_, rect);
}

}  // namespace ui

// An image named by a skin attribute: a bare file name, drawn across the
// control, or "file='<name>' dest='l,t,r,b'", drawn into a rectangle given
// from the control's top-left corner and kept inside the control. Controls parse the text once when the attribute is set and draw
// from the parsed form. A text that cannot be read is reported (naming the
// skin attribute, see AttributeSource) and draws nothing.
#pragma once

#include <optional>
#include <string>

#include "WinDefs.h"

class ICanvas;

namespace ui {

class ImageRef {
 public:
  ImageRef() = default;
  explicit ImageRef(std::string text);

  // The attribute text as given; empty when no image is set.
  const std::string& GetText() const { return text_; }
  bool IsEmpty() const { return text_.empty(); }
  // The file to draw; empty when none is set or the text was unreadable.
  const std::string& GetFile() const { return file_; }
  const std::optional<RECT>& GetDest() const { return dest_; }

  // Where the file goes for a control at `pos`; may be empty.
  RECT DestIn(const RECT& pos) const;
  void Draw(ICanvas& canvas, const RECT& pos) const;

 private:
  std::string text_;
  std::string file_;
  std::optional<RECT> dest_;
};

}  // namespace ui

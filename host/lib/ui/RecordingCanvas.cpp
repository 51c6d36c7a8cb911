/*
 * Appends each fill, image and text call to a list in drawing order, which the query methods then
 * search by kind and content. Fields that a kind does not use keep their defaults. Clipping is not
 * recorded, so operations appear with their full rectangles.
 */
#include "ui/RecordingCanvas.h"

#include "ui/FontRegistry.h"

void RecordingCanvas::FillRect(const RECT& rect, DWORD argb) {
  DrawOp op;
  op.kind = DrawOp::Kind::kFill;
  op.rect = rect;
  op.color = argb;
  ops_.push_back(std::move(op));
}

void RecordingCanvas::DrawImage(const std::string& image, const RECT& dest) {
  DrawOp op;
  op.kind = DrawOp::Kind::kImage;
  op.rect = dest;
  op.image = image;
  ops_.push_back(std::move(op));
}

void RecordingCanvas::DrawText(const std::string& text, const RECT& rect, const std::string& font,
                               DWORD argb, UINT format) {
  DrawOp op;
  op.kind = DrawOp::Kind::kText;
  op.rect = rect;
  op.text = text;
  op.font = font;
  op.color = argb;
  op.format = format;
  ops_.push_back(std::move(op));
}

// Measuring adds no operation; the size comes from the shared font registry.
SIZE RecordingCanvas::MeasureText(const std::string& text, const std::string& font) {
  return ui::FontRegistry::Get().Measure(text, font);
}

// The pointer refers into ops_, so it is good only until the next drawing call or Clear.
const DrawOp* RecordingCanvas::FindText(const std::string& text) const {
  for (const DrawOp& op : ops_) {
    if (op.kind == DrawOp::Kind::kText && op.text == text) return &op;
  }
  return nullptr;
}

// Matches the exact image name, in drawing order; these pointers expire just as those of FindText
// do.
std::vector<const DrawOp*> RecordingCanvas::Images(const std::string& image) const {
  std::vector<const DrawOp*> found;
  for (const DrawOp& op : ops_) {
    if (op.kind == DrawOp::Kind::kImage && op.image == image) found.push_back(&op);
  }
  return found;
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> texts;
  for (const DrawOp& op : ops_) {
    if (op.kind == DrawOp::Kind::kText) texts.push_back(op.text);
  }
  return texts;
}

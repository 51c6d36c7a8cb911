/*
 * Holds the state common to all controls and ties it to repainting, layout and notifications.
 * Setters that change the look invalidate the rectangle through the manager, while those that
 * change size or visibility ask the parent for a new layout. That layout comes back through
 * SetPos, which sends "size" only if width or height really changed. Without a manager, repaint
 * requests and notifications are dropped, so a control can be set up before it joins a window.
 */
#include "ui/Control.h"

#include "ui/Attributes.h"
#include "ui/Canvas.h"
#include "ui/Container.h"
#include "ui/PaintManager.h"

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
  // A control deleted directly must leave its parent's list, or the parent would delete it again.
  // Containers that delete children clear parent_ first, so this is skipped then.
  if (parent_) parent_->Detach(this);
  if (manager_) manager_->ReapControl(this);
}

void* CControlUI::GetInterface(const std::string& name) {
  return name == kInterfaceName ? this : nullptr;
}

void CControlUI::SetText(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  Invalidate();
}

void CControlUI::SetBkImage(const std::string& image) {
  bk_image_ = image;
  Invalidate();
}

void CControlUI::SetBkColor(DWORD argb) {
  bk_color_ = argb;
  Invalidate();
}

bool CControlUI::IsVisible() const {
  return visible_ && (!parent_ || parent_->IsVisible());
}

void CControlUI::SetVisible(bool visible) {
  if (visible_ == visible) return;
  // Both states need the area repainted: what was shown, then what shows.
  Invalidate();
  visible_ = visible;
  Invalidate();
  NeedParentUpdate();
}

void CControlUI::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Invalidate();
}

bool CControlUI::IsFocused() const { return manager_ && manager_->GetFocus() == this; }

void CControlUI::SetFocus() {
  if (manager_) manager_->SetFocus(this);
}

bool CControlUI::UpdatePos(const RECT& rect) {
  // An unchanged rectangle costs no repaint. A pure move, such as 0,0,10,10 to 5,0,15,10, repaints
  // but returns false.
  if (pos_ == rect) return false;
  bool resized = RectWidth(pos_) != RectWidth(rect) || RectHeight(pos_) != RectHeight(rect);
  // Called on both sides of the assignment: first for the area being left, then for the one being
  // taken.
  Invalidate();
  pos_ = rect;
  Invalidate();
  return resized;
}

void CControlUI::SetPos(const RECT& rect) {
  if (UpdatePos(rect)) SendNotify("size");
}

void CControlUI::SetFixedWidth(int width) {
  // Returning early on an equal value avoids a needless layout of the whole parent.
  if (fixed_width_ == width) return;
  fixed_width_ = width;
  NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int height) {
  if (fixed_height_ == height) return;
  fixed_height_ = height;
  NeedParentUpdate();
}

void CControlUI::SetFloatPos(const RECT& rect) {
  float_pos_ = rect;
  NeedParentUpdate();
}

void CControlUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "name") {
    SetName(value);
  } else if (name == "text") {
    SetText(value);
  } else if (name == "tooltip") {
    SetToolTip(value);
  } else if (name == "pos") {
    RECT rect = ui::ParseRect(value);
    // The rectangle serves twice: "10,20,110,50" gives the float position and also a fixed size of
    // 100 by 30. The position matters only if the control floats, the size also in normal layout.
    float_pos_ = rect;
    SetFixedWidth(RectWidth(rect));
    SetFixedHeight(RectHeight(rect));
  } else if (name == "float") {
    SetFloat(ui::ParseBool(value));
  } else if (name == "width") {
    SetFixedWidth(ui::ParseInt(value));
  } else if (name == "height") {
    SetFixedHeight(ui::ParseInt(value));
  } else if (name == "visible") {
    SetVisible(ui::ParseBool(value));
  } else if (name == "enabled") {
    SetEnabled(ui::ParseBool(value));
  } else if (name == "bkimage") {
    SetBkImage(value);
  } else if (name == "bkcolor") {
    SetBkColor(ui::ParseColor(value));
  } else if (name == "textcolor") {
    SetTextColor(ui::ParseColor(value));
  } else if (name == "font") {
    SetFont(value);
  } else if (name == "padding") {
    SetPadding(ui::ParseRect(value));
  }
}

void CControlUI::SetManager(CPaintManagerUI* manager) { manager_ = manager; }

void CControlUI::DoPaint(ICanvas& canvas) {
  if (!visible_) return;
  // Colour 0 stands for no background, so nothing is filled.
  if (bk_color_ != 0) canvas.FillRect(pos_, bk_color_);
  if (!bk_image_.empty()) canvas.DrawImage(bk_image_, pos_);
  PaintStatusImage(canvas);
  PaintText(canvas);
  PaintChildren(canvas);
  if (render_callback_) render_callback_->RenderControl(canvas, this, pos_);
}

void CControlUI::DoEvent(TEventUI& event) {
  // The render callback sees button presses as well as painting; other events end here.
  if (event.Type == UIEVENT_BUTTONDOWN && render_callback_) {
    render_callback_->OnControlPress(this, event.ptMouse);
  }
}

CControlUI* CControlUI::FindControlAt(POINT point) {
  return visible_ && PtInRect(pos_, point) ? this : nullptr;
}

CControlUI* CControlUI::FindControl(const std::string& name) {
  // An empty search name matches nothing, so unnamed controls are not found by accident.
  return !name.empty() && name_ == name ? this : nullptr;
}

// The gate for overrides, which call it first and stop on false. Visibility includes the parents,
// enabling only this control.
bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

void CControlUI::Invalidate() {
  if (manager_) manager_->Invalidate(pos_);
}

void CControlUI::SendNotify(const std::string& type, WPARAM wparam, LPARAM lparam) {
  if (manager_) manager_->SendNotify(this, type, wparam, lparam);
}

void CControlUI::NeedParentUpdate() {
  if (!parent_) return;
  const RECT& parent_pos = parent_->GetPos();
  // A parent without a size has not been laid out yet; its first SetPos will take the change into
  // account.
  if (RectWidth(parent_pos) <= 0 && RectHeight(parent_pos) <= 0) return;
  parent_->Relayout();
}

// The base of every control: name, text, tool tip, visibility, enabling, the
// rectangle that layout gives it, images, and the interfaces by name that
// callers reach through GetInterface ("Button", "Option", "TabLayout" ...).
// Each control class names its interface in `kInterfaceName`, so typed
// lookups (`Find<CButtonUI>(name)`, `ui::ControlAs<CListUI>(control)`) take
// the name from the type and cannot ask for one type and cast to another.
#pragma once

#include <string>
#include <vector>

#include "WinDefs.h"
#include "ui/UIDefs.h"

class CPaintManagerUI;
class CContainerUI;

class CControlUI {
 public:
  CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;
  virtual ~CControlUI();

  virtual std::string GetClass() const { return "Control"; }
  static constexpr char kInterfaceName[] = "Control";
  // This control as the interface `name`, or null.
  virtual void* GetInterface(const std::string& name);

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  virtual std::string GetText() const { return text_; }
  virtual void SetText(const std::string& text);
  const std::string& GetToolTip() const { return tooltip_; }
  void SetToolTip(const std::string& text) { tooltip_ = text; }
  const std::string& GetBkImage() const { return bk_image_; }
  void SetBkImage(const std::string& image);
  DWORD GetBkColor() const { return bk_color_; }
  void SetBkColor(DWORD argb);
  DWORD GetTextColor() const { return text_color_; }
  void SetTextColor(DWORD argb) { text_color_ = argb; }
  const std::string& GetFont() const { return font_; }
  void SetFont(const std::string& font) { font_ = font; }

  // Visible only when this control and all its parents are visible.
  bool IsVisible() const;
  bool IsOwnVisible() const { return visible_; }
  virtual void SetVisible(bool visible);
  bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);
  bool IsFocused() const;
  void SetFocus();

  // The rectangle that layout gave the control (window coordinates).
  const RECT& GetPos() const { return pos_; }
  virtual void SetPos(const RECT& rect);
  int GetFixedWidth() const { return fixed_width_; }
  void SetFixedWidth(int width);
  int GetFixedHeight() const { return fixed_height_; }
  void SetFixedHeight(int height);
  // A floating control is placed at `float_pos` relative to its parent.
  bool IsFloat() const { return float_; }
  void SetFloat(bool is_float) { float_ = is_float; }
  const RECT& GetFloatPos() const { return float_pos_; }
  void SetFloatPos(const RECT& rect);
  const RECT& GetPadding() const { return padding_; }
  void SetPadding(const RECT& padding) { padding_ = padding; }

  // Skin attributes ("name", "text", "pos", "width", "bkimage" ...).
  virtual void SetAttribute(const std::string& name, const std::string& value);

  CContainerUI* GetParent() const { return parent_; }
  void SetParent(CContainerUI* parent) { parent_ = parent; }
  CPaintManagerUI* GetManager() const { return manager_; }
  virtual void SetManager(CPaintManagerUI* manager);

  // Drawing after the control's own painting.
  void SetRenderCallback(IControlRenderCallbackUI* callback) { render_callback_ = callback; }
  IControlRenderCallbackUI* GetRenderCallback() const { return render_callback_; }

  // Paints, in order: background colour, background image, state image,
  // text, children, then the render callback. Invisible controls paint
  // nothing.
  virtual void DoPaint(ICanvas& canvas);
  // A pointer or key event aimed at this control.
  virtual void DoEvent(TEventUI& event);
  // The control under `point` (window coordinates), or null.
  virtual CControlUI* FindControlAt(POINT point);
  // This control or a descendant named `name`, or null.
  virtual CControlUI* FindControl(const std::string& name);
  // This control or a descendant named `name` as `T`, or null when there is
  // none or it is no `T`.
  template <typename T>
  T* Find(const std::string& name);
  // What a click does: buttons send "click", options toggle.
  virtual bool Activate();

  // Asks for a repaint of the control's rectangle.
  void Invalidate();
  // Sends a notification through the manager.
  void SendNotify(const std::string& type, WPARAM wparam = 0, LPARAM lparam = 0);

 protected:
  // The parent lays its children out again (visibility or size changed).
  void NeedParentUpdate();
  // Stores the rectangle and invalidates; true when the size changed.
  bool UpdatePos(const RECT& rect);

  // The steps of DoPaint that controls refine.
  virtual void PaintStatusImage(ICanvas& canvas) {}
  virtual void PaintText(ICanvas& canvas) {}
  virtual void PaintChildren(ICanvas& canvas) {}

  std::string name_;
  std::string text_;
  std::string tooltip_;
  std::string bk_image_;
  DWORD bk_color_ = 0;
  DWORD text_color_ = 0;
  std::string font_;
  bool visible_ = true;
  bool enabled_ = true;
  RECT pos_;
  int fixed_width_ = 0;
  int fixed_height_ = 0;
  bool float_ = false;
  RECT float_pos_;
  RECT padding_;
  CContainerUI* parent_ = nullptr;
  CPaintManagerUI* manager_ = nullptr;
  IControlRenderCallbackUI* render_callback_ = nullptr;
};

namespace ui {

// `control` as `T`, or null when it is null or no `T`.
template <typename T>
T* ControlAs(CControlUI* control) {
  return control ? static_cast<T*>(control->GetInterface(T::kInterfaceName)) : nullptr;
}

}  // namespace ui

template <typename T>
T* CControlUI::Find(const std::string& name) {
  return ui::ControlAs<T>(FindControl(name));
}

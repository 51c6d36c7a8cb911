// Popup menus: items with ids, texts, separators, disabled entries and
// submenus. Tracking the menu goes through the menu backend, which the test
// host scripts and the front end shows.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WinDefs.h"

class JxMenuItem {
 public:
  JxMenuItem(int id, std::string text) : id_(id), text_(std::move(text)) {}
  static JxMenuItem Separator();

  int GetId() const { return id_; }
  const std::string& GetText() const { return text_; }
  bool IsSeparator() const { return separator_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  std::vector<JxMenuItem>& SubItems() { return sub_items_; }
  const std::vector<JxMenuItem>& SubItems() const { return sub_items_; }

 private:
  int id_ = 0;
  std::string text_;
  bool separator_ = false;
  bool enabled_ = true;
  std::vector<JxMenuItem> sub_items_;
};

// The references that AddItem and AddSubMenu return stay valid only until
// the next item is added at the same level: fill a submenu before adding
// its next sibling, or find it again with ItemAt.
class CMenuUI {
 public:
  JxMenuItem& AddItem(int id, const std::string& text);
  // A submenu entry (id 0) whose items are added to the returned item.
  JxMenuItem& AddSubMenu(const std::string& text);
  void AddSeparator();
  std::vector<JxMenuItem>& Items() { return items_; }
  const std::vector<JxMenuItem>& Items() const { return items_; }
  // Item at top-level position, counting separators.
  JxMenuItem* ItemAt(int position);
  // First item (any depth) with that id, or null.
  JxMenuItem* FindItem(int id);

  // Shows the menu at a screen point; the chosen id, or 0 (also when the
  // backend names a disabled item or an id the menu does not have).
  int TrackPopupMenu(HWND owner, POINT screen_point);

 private:
  std::vector<JxMenuItem> items_;
};

namespace ui {

class MenuBackend {
 public:
  virtual ~MenuBackend() = default;
  virtual int TrackPopupMenu(const CMenuUI& menu, HWND owner, POINT screen_point) = 0;
};

// Replaces the backend; returns the previous one. Null restores the
// default, which dismisses every menu (answer 0) with a line on stderr.
MenuBackend* SetMenuBackend(MenuBackend* backend);

}  // namespace ui

/*
 * Builds a tree of menu items and lets a replaceable backend do the showing.
 * CMenuUI::TrackPopupMenu passes the menu to the installed backend, or to a built-in one that
 * dismisses it, then checks the returned id against its own items before handing it on.
 */
#include "ui/Menu.h"

#include <cstdio>

namespace {

class NoMenuBackend : public ui::MenuBackend {
 public:
  int TrackPopupMenu(const CMenuUI& menu, HWND owner, POINT screen_point) override {
    std::fprintf(stderr, "menu: no menu backend installed; a menu of %zu items was dismissed\n",
                 menu.Items().size());
    return 0;
  }
};

NoMenuBackend& DefaultBackend() {
  static NoMenuBackend backend;
  return backend;
}

ui::MenuBackend*& InstalledBackend() {
  static ui::MenuBackend* backend = nullptr;
  return backend;
}

// Searches depth first, an item before its submenu and that before the next sibling, so with
// duplicate ids the earliest in this order wins. Id 0 never matches, since submenu entries and
// separators carry it.
JxMenuItem* FindIn(std::vector<JxMenuItem>& items, int id) {
  for (JxMenuItem& item : items) {
    if (!item.IsSeparator() && item.GetId() == id && id != 0) return &item;
    if (JxMenuItem* found = FindIn(item.SubItems(), id)) return found;
  }
  return nullptr;
}

}  // namespace

JxMenuItem JxMenuItem::Separator() {
  JxMenuItem item(0, std::string());
  item.separator_ = true;
  return item;
}

JxMenuItem& CMenuUI::AddItem(int id, const std::string& text) {
  items_.emplace_back(id, text);
  return items_.back();
}

JxMenuItem& CMenuUI::AddSubMenu(const std::string& text) { return AddItem(0, text); }

void CMenuUI::AddSeparator() { items_.push_back(JxMenuItem::Separator()); }

JxMenuItem* CMenuUI::ItemAt(int position) {
  if (position < 0 || position >= static_cast<int>(items_.size())) return nullptr;
  return &items_[position];
}

JxMenuItem* CMenuUI::FindItem(int id) { return FindIn(items_, id); }

int CMenuUI::TrackPopupMenu(HWND owner, POINT screen_point) {
  ui::MenuBackend* backend = InstalledBackend();
  // The fallback is picked at each call and never stored, so SetMenuBackend returns null, not the
  // default, when nothing was installed.
  if (!backend) backend = &DefaultBackend();
  int chosen = backend->TrackPopupMenu(*this, owner, screen_point);
  // Only an enabled command of this menu counts as chosen.
  JxMenuItem* item = chosen > 0 ? FindItem(chosen) : nullptr;
  return item && item->IsEnabled() ? chosen : 0;
}

namespace ui {

MenuBackend* SetMenuBackend(MenuBackend* backend) {
  MenuBackend* previous = InstalledBackend();
  InstalledBackend() = backend;
  return previous;
}

}  // namespace ui

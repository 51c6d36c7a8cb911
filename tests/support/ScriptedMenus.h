// The menu backend of the test host: records every menu shown (with its
// items, texts and enabling) and answers with the next scripted id.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "ui/Menu.h"

struct ShownMenu {
  CMenuUI menu;
  HWND owner = nullptr;
  POINT point;
};

class ScriptedMenus : public ui::MenuBackend {
 public:
  // Unanswered menus are dismissed (0).
  void ChooseNext(int id) { answers_.push_back(id); }
  // Runs `action` while the next menu is open, before it is answered.
  void DuringNextMenu(std::function<void()> action) { actions_.push_back(std::move(action)); }
  const std::vector<ShownMenu>& shown() const { return shown_; }
  const ShownMenu* last() const { return shown_.empty() ? nullptr : &shown_.back(); }

  // ui::MenuBackend:
  int TrackPopupMenu(const CMenuUI& menu, HWND owner, POINT screen_point) override {
    shown_.push_back(ShownMenu{menu, owner, screen_point});
    if (!actions_.empty()) {
      std::function<void()> action = std::move(actions_.front());
      actions_.pop_front();
      action();
    }
    if (answers_.empty()) return 0;
    int id = answers_.front();
    answers_.pop_front();
    return id;
  }

 private:
  std::deque<int> answers_;
  std::deque<std::function<void()>> actions_;
  std::vector<ShownMenu> shown_;
};

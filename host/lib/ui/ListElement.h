// One row of a list. Rows carry no data; the list's render callback draws
// each row from whatever the row's index names.
#pragma once

#include "ui/Control.h"

class CListUI;

class CListElementUI : public CControlUI {
 public:
  std::string GetClass() const override { return "ListElement"; }
  static constexpr char kInterfaceName[] = "ListElement";
  void* GetInterface(const std::string& name) override;

  int GetIndex() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  CListUI* GetOwner() const { return owner_; }
  void SetOwner(CListUI* owner) { owner_ = owner; }
  bool IsSelected() const;
  bool IsHot() const;
  bool IsChecked() const;

  // Pointer events on a row go to the owner list's FireItemEvent.
  void DoEvent(TEventUI& event) override;

 private:
  int index_ = -1;
  CListUI* owner_ = nullptr;
};

// A row with a text of its own (the items of a combo box).
class CListLabelElementUI : public CListElementUI {
 public:
  std::string GetClass() const override { return "ListLabelElement"; }
  static constexpr char kInterfaceName[] = "ListLabelElement";
  void* GetInterface(const std::string& name) override;
};

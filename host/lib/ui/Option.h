// A button that stays selected; options of one group (per paint manager)
// select exclusively. A change of selection sends "selectchanged".
#pragma once

#include "ui/Button.h"

class COptionUI : public CButtonUI {
 public:
  ~COptionUI() override;
  std::string GetClass() const override { return "Option"; }
  static constexpr char kInterfaceName[] = "Option";
  void* GetInterface(const std::string& name) override;

  bool IsSelected() const { return selected_; }
  // Selecting one option of a group deselects the others of that group
  // (quietly); this option sends "selectchanged" when its state changed.
  virtual void Selected(bool selected, bool send_notify = true);
  const std::string& GetGroup() const { return group_; }
  void SetGroup(const std::string& group);
  void SetSelectedImage(const std::string& image) { SetImage(selected_image_, image); }

  void SetManager(CPaintManagerUI* manager) override;
  void SetAttribute(const std::string& name, const std::string& value) override;
  // Selects the option, then sends "click" and, when it changed,
  // "selectchanged": a click handler already sees the new state.
  bool Activate() override;

 protected:
  // Changes the state (and the group) without notifying; true when changed.
  bool ApplySelection(bool selected);
  const ui::ImageRef& StateImage() const override;

  bool selected_ = false;
  std::string group_;
  ui::ImageRef selected_image_;

 private:
  // Joins the manager's group; a selected option deselects the others, so a
  // skin that selects two of a group still shows one.
  void JoinGroup();
  void DeselectOthersOfGroup();
};

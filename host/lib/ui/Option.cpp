/*
 * Keeps a selected state on top of the button and makes it exclusive within a named group held by
 * the paint manager. State changes pass through ApplySelection, which reports whether anything
 * changed so that callers decide on notifications. Membership follows the pair of manager and
 * group name: changing either leaves the old group first, then joins the new one.
 */
#include "ui/Option.h"

#include <vector>

#include "ui/Attributes.h"
#include "ui/PaintManager.h"

// The manager keeps raw pointers, so the option must leave its group before it goes.
COptionUI::~COptionUI() {
  if (manager_ && !group_.empty()) manager_->RemoveOptionGroup(group_, this);
}

void* COptionUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<COptionUI*>(this);
  return CButtonUI::GetInterface(name);
}

// Deselecting never touches the group, so the calls made on the other members end there instead of
// bouncing back.
bool COptionUI::ApplySelection(bool selected) {
  if (selected_ == selected) return false;
  selected_ = selected;
  Invalidate();
  if (selected) DeselectOthersOfGroup();
  return true;
}

void COptionUI::DeselectOthersOfGroup() {
  if (!manager_ || group_.empty()) return;
  // A copy: deselecting cannot change the group, but stays safe if it did.
  std::vector<COptionUI*> group = manager_->GetOptionGroup(group_);
  for (COptionUI* other : group) {
    if (other != this) other->ApplySelection(false);
  }
}

void COptionUI::JoinGroup() {
  if (!manager_ || group_.empty()) return;
  manager_->AddOptionGroup(group_, this);
  if (selected_) DeselectOthersOfGroup();
}

void COptionUI::Selected(bool selected, bool send_notify) {
  if (ApplySelection(selected) && send_notify) SendNotify("selectchanged");
}

void COptionUI::SetGroup(const std::string& group) {
  if (group_ == group) return;
  // Must run while group_ still holds the old name, or the old entry would stay behind.
  if (manager_ && !group_.empty()) manager_->RemoveOptionGroup(group_, this);
  group_ = group;
  JoinGroup();
}

void COptionUI::SetManager(CPaintManagerUI* manager) {
  if (manager_ == manager) return;
  // The base call replaces manager_, so the old manager has to be told first.
  if (manager_ && !group_.empty()) manager_->RemoveOptionGroup(group_, this);
  CButtonUI::SetManager(manager);
  JoinGroup();
}

void COptionUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "group") {
    SetGroup(value);
  } else if (name == "selected") {
    Selected(ui::ParseBool(value), false);
  } else if (name == "selectedimage") {
    SetSelectedImage(value);
  } else {
    CButtonUI::SetAttribute(name, value);
  }
}

const ui::ImageRef& COptionUI::StateImage() const {
  // A disabled option shows the button's own state image even when selected.
  if (selected_ && !selected_image_.IsEmpty() && enabled_) return selected_image_;
  return CButtonUI::StateImage();
}

bool COptionUI::Activate() {
  if (!CControlUI::Activate()) return false;
  // Activating an already selected option keeps it selected and sends only "click".
  bool changed = ApplySelection(true);
  SendNotify("click");
  if (changed) SendNotify("selectchanged");
  return true;
}

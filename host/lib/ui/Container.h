// A control that owns child controls and lays them out. The base lays out
// children over its whole rectangle (floats at their given positions).
// Layouts send "size" when their size changes, after their children are
// placed.
#pragma once

#include <memory>
#include <vector>

#include "ui/Control.h"

class CContainerUI : public CControlUI {
 public:
  CContainerUI() = default;
  ~CContainerUI() override;

  std::string GetClass() const override { return "Container"; }

  static constexpr char kInterfaceName[] = "Container";
  void* GetInterface(const std::string& name) override;

  // The container owns `control` from then on and returns it; one that it
  // refuses (an index outside 0..count, a kind it does not hold) is deleted
  // and null returned.
  template <typename T>
  T* Add(std::unique_ptr<T> control) {
    return AddAt(std::move(control), GetCount());
  }
  template <typename T>
  T* AddAt(std::unique_ptr<T> control, int index) {
    T* added = control.get();
    return Insert(std::move(control), index) ? added : nullptr;
  }
  // Deletes the control.
  virtual bool Remove(CControlUI* control);
  virtual void RemoveAll();
  // Takes the control out without deleting it; the caller owns it then.
  virtual bool Detach(CControlUI* control);
  int GetCount() const { return static_cast<int>(items_.size()); }
  CControlUI* GetItemAt(int index) const;
  int GetItemIndex(CControlUI* control) const;

  int GetChildPadding() const { return child_padding_; }
  void SetChildPadding(int padding) { child_padding_ = padding; }
  const RECT& GetInset() const { return inset_; }
  void SetInset(const RECT& inset) { inset_ = inset; }

  void SetPos(const RECT& rect) override;
  void SetAttribute(const std::string& name, const std::string& value) override;
  void SetManager(CPaintManagerUI* manager) override;
  CControlUI* FindControlAt(POINT point) override;
  CControlUI* FindControl(const std::string& name) override;

  // Lays the children out again inside the current rectangle.
  void Relayout() { SetPos(pos_); }

 protected:
  // Where Add and AddAt land: the inserted control, or null when refused.
  virtual CControlUI* Insert(std::unique_ptr<CControlUI> control, int index);
  // The rectangle inside the inset.
  RECT ContentRect() const;
  // Floats sit at their float position from the container's top-left.
  void PlaceFloat(CControlUI* child);
  // Lays the children out in the content rectangle.
  virtual void LayoutChildren();
  // Places the children one after another along `axis`: fixed sizes as
  // given, the rest shared among the children without a fixed size.
  enum class Axis { kVertical, kHorizontal };
  void LayoutInLine(Axis axis);
  // Relayout, once layout has given the container a rectangle.
  void RelayoutIfPlaced();
  void PaintChildren(ICanvas& canvas) override;

  std::vector<CControlUI*> items_;
  int child_padding_ = 0;
  RECT inset_;
};

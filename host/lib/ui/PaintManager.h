// The paint manager of one window: the root control, controls by name,
// notifications to the window's notifiers, the layered-window attribute and
// the invalid region that the renderer repaints.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WinDefs.h"
#include "ui/UIDefs.h"

class CControlUI;
class COptionUI;
class CPaintManagerUI;

// Told whenever a window asks for a repaint, so that a renderer can paint
// after the loop turn (the front end).
class IPaintObserver {
 public:
  virtual void OnInvalidated(CPaintManagerUI* manager) = 0;

 protected:
  virtual ~IPaintObserver() = default;
};

class CPaintManagerUI {
 public:
  // One observer for every window; null removes it.
  static void SetPaintObserver(IPaintObserver* observer);

  CPaintManagerUI() = default;
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;
  ~CPaintManagerUI();

  void Init(HWND hwnd) { hwnd_ = hwnd; }
  HWND GetPaintWindow() const { return hwnd_; }

  // Takes ownership of the root; lays it out at the client size.
  void AttachRoot(CControlUI* root);
  CControlUI* GetRoot() const { return root_; }
  // Deletes the root and its controls.
  void DetachRoot();

  CControlUI* FindControl(const std::string& name) const;
  CControlUI* FindControlAt(POINT point) const;

  SIZE GetClientSize() const { return client_size_; }
  // Re-lays out the root; layouts whose size changed send "size".
  void SetClientSize(SIZE size);
  SIZE GetInitSize() const { return init_size_; }
  void SetInitSize(SIZE size) { init_size_ = size; }

  // Adding a notifier twice is refused.
  void AddNotifier(INotifyUI* notifier);
  void RemoveNotifier(INotifyUI* notifier);
  // Notifiers in the order they were added; one removed during the dispatch
  // (itself or another) is not called any more.
  void SendNotify(TNotifyUI& msg);
  void SendNotify(CControlUI* sender, const std::string& type, WPARAM wparam = 0,
                  LPARAM lparam = 0);

  bool IsLayered() const { return layered_; }
  void SetLayered(bool layered) { layered_ = layered; }
  int GetLayeredAlpha() const { return alpha_; }
  void SetLayeredAlpha(int alpha);

  CControlUI* GetFocus() const { return focus_; }
  void SetFocus(CControlUI* control);

  void Invalidate(const RECT& rect);
  const std::vector<RECT>& InvalidRects() const { return invalid_; }
  void ClearInvalid() { invalid_.clear(); }

  // Option groups of this window.
  void AddOptionGroup(const std::string& group, COptionUI* option);
  void RemoveOptionGroup(const std::string& group, COptionUI* option);
  std::vector<COptionUI*> GetOptionGroup(const std::string& group) const;

  // A pointer event of the window (window coordinates): goes to the control
  // under the point, a press captures the control until the release, and
  // the control the pointer left gets UIEVENT_MOUSELEAVE. Key events go to
  // the focused control.
  void DispatchEvent(int type, POINT point, int key = 0);

  // Forgets a control that is being deleted.
  void ReapControl(CControlUI* control);
  // Paints the whole window.
  void Paint(ICanvas& canvas);
  // Paints only the invalid rectangles, each clipped to itself and with only
  // the controls that reach into it, then forgets them: a progress message
  // repaints its row, not the window.
  void PaintInvalid(ICanvas& canvas);
  // Whether a control at `rect` takes part in the paint under way.
  bool NeedsPaint(const RECT& rect) const;

 private:
  HWND hwnd_ = nullptr;
  CControlUI* root_ = nullptr;
  CControlUI* focus_ = nullptr;
  CControlUI* hot_ = nullptr;
  CControlUI* captured_ = nullptr;
  CControlUI* dispatch_target_ = nullptr;
  SIZE client_size_;
  SIZE init_size_;
  std::vector<INotifyUI*> notifiers_;
  bool layered_ = false;
  int alpha_ = 255;
  std::vector<RECT> invalid_;
  // The rectangle PaintInvalid is painting; null during a whole paint.
  const RECT* paint_rect_ = nullptr;
  std::map<std::string, std::vector<COptionUI*>> option_groups_;
  // Lets a dispatch notice that a notifier destroyed this manager.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

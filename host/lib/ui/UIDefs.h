// The toolkit's notifications, events and callback interfaces.
#pragma once

#include <string>
#include <vector>

#include "WinDefs.h"

class CControlUI;
class CListElementUI;
class ICanvas;

// A named notification of a control ("click", "selectchanged", "menu" ...).
struct TNotifyUI {
  std::string sType;
  CControlUI* pSender = nullptr;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  POINT ptMouse;
};

// Pointer and key events of list rows, as IListEventCallbackUI sees them.
enum UiEventType {
  UIEVENT_KEYDOWN = 1,
  UIEVENT_MOUSEMOVE = 2,
  UIEVENT_MOUSELEAVE = 3,
  UIEVENT_BUTTONDOWN = 4,
  UIEVENT_BUTTONUP = 5,
  UIEVENT_RBUTTONDOWN = 6,
  UIEVENT_DBLCLICK = 7,
  // The wheel turned over the control; lParam is the delta, positive down.
  UIEVENT_SCROLLWHEEL = 8,
};

struct TEventUI {
  int Type = 0;
  CControlUI* pSender = nullptr;
  POINT ptMouse;
  int chKey = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class INotifyUI {
 public:
  virtual void Notify(TNotifyUI& msg) = 0;

 protected:
  virtual ~INotifyUI() = default;
};

// Creates custom controls for class names met while a skin is parsed.
class IDialogBuilderCallback {
 public:
  virtual CControlUI* CreateControl(const std::string& class_name) = 0;

 protected:
  virtual ~IDialogBuilderCallback() = default;
};

// Owner drawing of list rows; called for the rows in view only.
class IListRenderCallbackUI {
 public:
  virtual void DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) = 0;

 protected:
  virtual ~IListRenderCallbackUI() = default;
};

// Event hooks of list rows.
class IListEventCallbackUI {
 public:
  virtual void OnItemEventBefore(CListElementUI* item, const TEventUI& event) {}
  virtual void OnItemEvent(CListElementUI* item, const TEventUI& event) {}
  // Returns the tool tip of the row under `point` (list coordinates).
  virtual std::string GetItemToolTip(CListElementUI* item, POINT point) { return {}; }
  virtual bool OnDropData(const std::vector<std::string>& paths) { return false; }

 protected:
  virtual ~IListEventCallbackUI() = default;
};

// Owner drawing of a control (after its own painting).
class IControlRenderCallbackUI {
 public:
  virtual void RenderControl(ICanvas& canvas, CControlUI* control, const RECT& rect) = 0;
  // A left press in the control; true when the callback took it.
  virtual bool OnControlPress(CControlUI* control, POINT point) { return false; }

 protected:
  virtual ~IControlRenderCallbackUI() = default;
};

// Column layout of a list: count and one rectangle per column.
struct TListInfoUI {
  int nColumns = 0;
  std::vector<RECT> rcColumn;
  DWORD dwTextColor = 0xFF333333;
  DWORD dwSelectedTextColor = 0xFF000000;
};

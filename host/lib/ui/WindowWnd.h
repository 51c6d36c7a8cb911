// A window of the toolkit: its handle in the handle table, its messages,
// modal runs and placement.
#pragma once

#include <string>

#include "WinDefs.h"
#include "os/Window.h"

class CWindowWnd : public IWindowProc {
 public:
  CWindowWnd() = default;
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;
  ~CWindowWnd() override;

  // The toolkit window behind a handle, or null.
  static CWindowWnd* FromHandle(HWND hwnd);

  HWND GetHWND() const { return hwnd_; }
  operator HWND() const { return hwnd_; }

  HWND Create(HWND parent, const std::string& name, DWORD style, DWORD ex_style, int x, int y,
              int cx, int cy);
  void ShowWindow(bool show = true, bool take_focus = true);
  // Runs a nested loop until the window is destroyed; returns the wParam of
  // the WM_CLOSE that closed it. The object may be deleted by then
  // (OnFinalMessage), so the result does not live in it.
  UINT ShowModal();
  // Posts WM_CLOSE with `ret` as the modal result.
  void Close(UINT ret = IDOK);
  // Centres over the owner window, or over the work area without one; kept
  // inside the work area.
  void CenterWindow();
  void CenterOnScreen();
  LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
  void PostMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
  // Keeps the top-left corner; the window gets WM_SIZE.
  void ResizeClient(int cx, int cy);

  virtual std::string GetWindowClassName() const = 0;
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  virtual void OnFinalMessage(HWND hwnd) {}

  // IWindowProc:
  LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnWindowDestroyed(HWND hwnd) override;

 protected:
  HWND hwnd_ = nullptr;
  UINT modal_result_ = 0;

 private:
  // Where the running ShowModal wants the result.
  UINT* modal_result_sink_ = nullptr;
};

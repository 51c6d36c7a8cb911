// The host's skinned dialog base: loads its skin from a file, answers the
// skin-style query, routes notifications of its controls to Notify, and
// dispatches window messages to OnCreate, OnClose, OnDestroy, OnTimer,
// OnSysCommand. WM_CLOSE destroys the window after OnClose; WM_SIZE lays the
// skin out at the new client size.
#pragma once

#include <string>

#include "ui/Control.h"
#include "ui/PaintManager.h"
#include "ui/UIDefs.h"
#include "ui/WindowWnd.h"

class IDialogBuilderCallback;

class ISkinImplementer {
 public:
  virtual std::string GetSkinStyle() = 0;

 protected:
  virtual ~ISkinImplementer() = default;
};

class CJxBaseDialog : public CWindowWnd, public INotifyUI, public ISkinImplementer {
 public:
  CJxBaseDialog();
  ~CJxBaseDialog() override;

  // The skin file (a path with either separator) and its builder callback.
  void SetSkinFile(const std::string& path, IDialogBuilderCallback* callback = nullptr);
  const std::string& GetSkinFile() const { return skin_file_; }

  // Creates the window when needed, shows it and runs a nested loop until
  // it is destroyed; returns the modal result. `modal` tells whether the run
  // blocks its owner (the host's modal state); the countdown, for one, runs
  // without blocking anything.
  UINT ShowModalDlg(HWND owner, bool modal);
  bool IsBlockingOwner() const { return blocks_owner_; }

  CPaintManagerUI& GetPaintManager() { return m_PaintManager; }
  CControlUI* FindControl(const std::string& name) const;
  // The control `name` as `T`, or null.
  template <typename T>
  T* Find(const std::string& name) const {
    return ui::ControlAs<T>(FindControl(name));
  }

  // ISkinImplementer:
  std::string GetSkinStyle() override { return "PopWnd"; }
  // INotifyUI:
  void Notify(TNotifyUI& msg) override {}
  // CWindowWnd:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 protected:
  // Loads the skin into the paint manager; 0 on success.
  virtual LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled);
  virtual LRESULT OnClose(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // The window goes, closed or not (destroying an owner destroys the windows
  // it owns without WM_CLOSE): where a dialog undoes what its window's set-up
  // registered.
  virtual LRESULT OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled);
  virtual LRESULT OnTimer(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled);
  virtual LRESULT OnSysCommand(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled);

  CPaintManagerUI m_PaintManager;

 private:
  std::string skin_file_;
  bool blocks_owner_ = false;
  IDialogBuilderCallback* builder_callback_ = nullptr;
};

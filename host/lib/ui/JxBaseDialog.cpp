/*
 * Runs a dialog whose contents come from a skin file. ShowModalDlg creates the window if there is
 * none, WM_CREATE leads to OnCreate, which builds and attaches the control tree, and HandleMessage
 * passes later messages to the virtual handlers. SetSkinFile must come before the window is
 * created, because OnCreate reads the path and the callback then.
 */
#include "ui/JxBaseDialog.h"

#include "ui/Control.h"
#include "ui/DialogBuilder.h"

namespace {

constexpr BOOL kHandled = 1;
constexpr BOOL kNotHandled = 0;

}  // namespace

CJxBaseDialog::CJxBaseDialog() = default;

CJxBaseDialog::~CJxBaseDialog() {
  // Undoes the AddNotifier of OnCreate first, so the paint manager no longer holds this dialog
  // when the window is destroyed.
  m_PaintManager.RemoveNotifier(this);
  // Destroyed here, while the dialog's own handlers can still run.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void CJxBaseDialog::SetSkinFile(const std::string& path, IDialogBuilderCallback* callback) {
  skin_file_ = path;
  builder_callback_ = callback;
}

UINT CJxBaseDialog::ShowModalDlg(HWND owner, bool modal) {
  if (!hwnd_ || !IsWindow(hwnd_)) {
    if (!Create(owner, "", 0, 0, 0, 0, 0, 0)) return 0;
  }
  // True only while the modal loop runs, so IsBlockingOwner answers for the current run.
  blocks_owner_ = modal;
  const UINT result = ShowModal();
  blocks_owner_ = false;
  return result;
}

CControlUI* CJxBaseDialog::FindControl(const std::string& name) const {
  return m_PaintManager.FindControl(name);
}

LRESULT CJxBaseDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  BOOL handled = kHandled;
  switch (message) {
    case WM_CREATE:
      return OnCreate(message, wparam, lparam, handled);
    case WM_CLOSE: {
      // Copied before OnClose runs, because hwnd_ cannot be read afterwards if this object has
      // gone.
      HWND hwnd = hwnd_;
      LRESULT result = OnClose(message, wparam, lparam, handled);
      // The window may already be gone, and with it (OnFinalMessage) this object.
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
      return result;
    }
    case WM_DESTROY:
      return OnDestroy(message, wparam, lparam, handled);
    case WM_TIMER:
      return OnTimer(message, wparam, lparam, handled);
    case WM_SYSCOMMAND:
      return OnSysCommand(message, wparam, lparam, handled);
    case WM_SIZE:
      // The low word is the width and the high word the height.
      m_PaintManager.SetClientSize(
          SIZE{static_cast<int>(lparam & 0xFFFF), static_cast<int>((lparam >> 16) & 0xFFFF)});
      return 0;
    default:
      return 0;
  }
}

LRESULT CJxBaseDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  m_PaintManager.Init(hwnd_);
  m_PaintManager.AddNotifier(this);
  CDialogBuilder builder;
  CControlUI* root = builder.CreateFromFile(skin_file_, &m_PaintManager, builder_callback_);
  RECT window{};
  GetWindowRect(hwnd_, &window);
  // Taken before MoveWindow changes the rectangle. An all-zero one means nobody has placed the
  // window, so it is centred below, once it has its final size.
  bool placed = window != RECT{};
  // Read after the build, which stores the size of the skin's Window element. Without a usable
  // size the window keeps its own.
  SIZE size = m_PaintManager.GetInitSize();
  if (size.cx <= 0 || size.cy <= 0) size = SIZE{RectWidth(window), RectHeight(window)};
  MoveWindow(hwnd_, RECT{window.left, window.top, window.left + size.cx, window.top + size.cy});
  if (!placed) CenterWindow();
  m_PaintManager.SetClientSize(size);
  // By Win32 convention, -1 from WM_CREATE makes the creation fail. On success the root is
  // attached after the client size is set.
  if (!root) return -1;
  m_PaintManager.AttachRoot(root);
  return 0;
}

// HandleMessage destroys the window after this, whatever is returned or set in handled, so an
// override cannot keep it open that way.
LRESULT CJxBaseDialog::OnClose(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  handled = kNotHandled;
  return 0;
}

LRESULT CJxBaseDialog::OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  handled = kNotHandled;
  return 0;
}

LRESULT CJxBaseDialog::OnTimer(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  handled = kNotHandled;
  return 0;
}

LRESULT CJxBaseDialog::OnSysCommand(UINT message, WPARAM wparam, LPARAM lparam,
                                    BOOL& handled) {
  handled = kNotHandled;
  return 0;
}

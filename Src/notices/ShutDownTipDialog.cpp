#include "notices/ShutDownTipDialog.h"

#include "channel/HostAccess.h"
#include "IDownloadDataObserver.h"
#include "notices/ShutDownSettingDialog.h"
#include "jxlib/JxPath.h"
#include "os/OsServices.h"
#include "os/Window.h"
#include "ui/Canvas.h"
#include "ui/LayoutMath.h"
#include "ui/VerticalLayout.h"

namespace {

constexpr const char* kFont = "Default.FontName";
constexpr UINT kTextFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr DWORD kLeadColor = 0xFF333333;
constexpr DWORD kNumberColor = 0xFF0000CC;
constexpr DWORD kBlack = 0xFF000000;
// ExitWindowsEx: shut down, forced.
constexpr UINT kShutDownForced = 1 | 4;

}  // namespace

void ShutDownComputer() {
  os::OsBackend& backend = os::Backend();
  if (!backend.EnableShutdownPrivilege()) return;
  backend.ExitWindows(kShutDownForced, 0);
}

CShutDownTipDialog::CShutDownTipDialog() {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\ShutDownTipDialog.xml");
}

CShutDownTipDialog::~CShutDownTipDialog() = default;

LRESULT CShutDownTipDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam,
                                     BOOL& handled) {
  const LRESULT result = CJxBaseDialog::OnCreate(message, wparam, lparam, handled);
  m_PaintManager.SetLayered(true);
  CenterOnScreen();
  SetWindowTopmost(hwnd_, true);
  WireControls();
  m_pTextLayout = Find<CVerticalLayoutUI>("layout_text1");
  if (m_pTextLayout) m_pTextLayout->SetRenderCallback(this);
  m_nCountdownTimer = ::SetTimer(hwnd_, kCountdownTimerId, kCountdownTimerPeriodMs, nullptr);
  return result;
}

void CShutDownTipDialog::RenderControl(ICanvas& canvas, CControlUI* control, const RECT& rect) {
  // The text keeps off the dialog's border by the layout's inset.
  auto* layout = ui::ControlAs<CContainerUI>(control);
  const RECT area = layout ? ui::DeflateRect(rect, layout->GetInset()) : rect;
  const int middle = area.top + RectHeight(area) / 2;
  const RECT first{area.left, area.top, area.right, middle};
  const RECT second{area.left, middle, area.right, area.bottom};
  struct Part {
    std::string text;
    DWORD color;
  };
  const Part parts[] = {
      {"Jx音乐将在", kLeadColor},
      {std::to_string(m_nRemainSeconds) + "秒", kNumberColor},
      {"后帮您自动关机，", kBlack},
  };
  int left = first.left;
  for (const Part& part : parts) {
    const SIZE size = canvas.MeasureText(part.text, kFont);
    canvas.DrawText(part.text, RECT{left, first.top, first.right, first.bottom}, kFont,
                    part.color, kTextFormat);
    left += size.cx;
  }
  canvas.DrawText("请做好其他程序的存档工作。", second, kFont, kBlack, kTextFormat);
}

LRESULT CShutDownTipDialog::OnTimer(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  if (wparam == kCountdownTimerId) {
    --m_nRemainSeconds;
    if (m_pTextLayout) m_pTextLayout->Invalidate();
    if (m_nRemainSeconds == -1) {
      Cancel();
      Close();
      ShutDownComputer();
    }
  }
  return CJxBaseDialog::OnTimer(message, wparam, lparam, handled);
}

void CShutDownTipDialog::Cancel() {
  if (m_nCountdownTimer) ::KillTimer(hwnd_, kCountdownTimerId);
  m_nCountdownTimer = 0;
  CShutDownSettingDialog::ClearPlan();
}

LRESULT CShutDownTipDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN && wparam == VK_ESCAPE) {
    Cancel();
    Close();
  }
  return CJxBaseDialog::HandleMessage(message, wparam, lparam);
}

void CShutDownTipDialog::WireControls() {
  routes_.Clear();
  auto close = [this](TNotifyUI&) { Close(); };
  routes_.On(FindControl("button_Close"), "click", close);
  routes_.On(FindControl("button_cancel"), "click", close);
  routes_.On(FindControl("button_shutdown"), "click", [this](TNotifyUI&) {
    Close();
    ShutDownComputer();
  });
  routes_.On(FindControl("button_reset"), "click", [this](TNotifyUI&) {
    Close();
    download_events::ShutDownNotify.Post(0, kShutDownOpenSettings);
  });
}

void CShutDownTipDialog::Notify(TNotifyUI& msg) {
  // A click anywhere stops the countdown, whatever it answers.
  if (msg.sType == "click") Cancel();
  routes_.Dispatch(msg);
}

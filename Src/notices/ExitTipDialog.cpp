/*
 * Turns each button into a stored yes or no for the host, then closes the dialog. Clicks pass
 * through Notify, which saves the check box before the routes set up in OnCreate run. The
 * channel's flag follows the object's lifetime, so the channel must outlive the dialog.
 */
#include "notices/ExitTipDialog.h"

#include "channel/DownloadChannel.h"
#include "channel/HostAccess.h"
#include "IDownloadDataObserver.h"
#include "jxlib/JxPath.h"
#include "ui/CheckBox.h"

namespace {

void AnswerExit(bool exit) {
  host::SetConfigBool(names::kSectionSetting, names::kKeyIsExitWhenDowning, exit);
}

}  // namespace

CExitTipDialog::CExitTipDialog(CDownloadChannel* channel) : channel_(channel) {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\ExitTipDialog.xml");
  if (channel_) channel_->m_bExitTipOpen = true;
}

CExitTipDialog::~CExitTipDialog() {
  if (channel_) channel_->m_bExitTipOpen = false;
}

LRESULT CExitTipDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  const LRESULT result = CJxBaseDialog::OnCreate(message, wparam, lparam, handled);
  m_PaintManager.SetLayered(true);
  CenterOnScreen();
  WireControls();
  return result;
}

LRESULT CExitTipDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // Escape leaves the host's answer as it was.
  if (message == WM_KEYDOWN && wparam == VK_ESCAPE) Close();
  return CJxBaseDialog::HandleMessage(message, wparam, lparam);
}

void CExitTipDialog::WireControls() {
  // Old routes are dropped first, so wiring again cannot leave a button with two handlers.
  routes_.Clear();
  // Closing with the button counts as an explicit "stay", unlike Escape, which writes no answer.
  auto stay = [this](TNotifyUI&) {
    AnswerExit(false);
    Close();
  };
  routes_.On(FindControl("button_Close"), "click", stay);
  routes_.On(FindControl("button_no"), "click", stay);
  routes_.On(FindControl("button_shutdown"), "click", [this](TNotifyUI&) {
    Close();
    // The host is told to stay, because the downloads have to go on before the computer can be
    // shut down.
    AnswerExit(false);
    download_events::ShutDownNotify.Post(0, kShutDownOpenSettings);
  });
  routes_.On(FindControl("button_yes"), "click", [this](TNotifyUI&) {
    AnswerExit(true);
    Close();
  });
}

void CExitTipDialog::Notify(TNotifyUI& msg) {
  // Every click keeps the "no tip" check box's state, whatever it answers.
  if (msg.sType == "click") SaveNoTip();
  routes_.Dispatch(msg);
}

void CExitTipDialog::SaveNoTip() {
  if (auto* no_tip = Find<CCheckBoxUI>("checkbox_notip")) {
    host::SetConfigBool(names::kSectionSetting, names::kKeyNoTipDownloadAppExit,
                        no_tip->GetCheck());
  }
}

/*
 * Shows the count of added songs, and on a button click stores the no-tip choice before the window
 * closes. The recognise buttons also start recognition of the library's root list. The count must
 * be set before the window is created, because OnCreate reads it once for the label.
 */
#include "RecoTipDialog.h"

#include <cstdio>

#include "HostAccess.h"
#include "jxlib/JxPath.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"

CRecoTipDialog::CRecoTipDialog() {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\RecoTipDialog.xml");
}

CRecoTipDialog::~CRecoTipDialog() = default;

LRESULT CRecoTipDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  CJxBaseDialog::OnCreate(message, wparam, lparam, handled);
  if (auto* label = Find<CLabelUI>("label_text1")) {
    // Twelve bytes hold the longest 32-bit int, "-2147483648", which is 11 characters plus the
    // terminator.
    char count[12];
    std::snprintf(count, sizeof(count), "%d", m_nAddedCount);
    label->SetText(std::string("您共有") + count + "首歌曲添加成功");
  }
  m_pNoTipCheck = Find<CCheckBoxUI>("checkbox_notip");
  m_PaintManager.SetLayered(true);
  CenterWindow();
  return 0;
}

LRESULT CRecoTipDialog::OnSysCommand(UINT message, WPARAM wparam, LPARAM lparam,
                                     BOOL& handled) {
  // Swallows the maximize command from the caption, so the base class never acts on it.
  if (wparam == SC_MAXIMIZE_BY_CAPTION) {
    handled = 1;
    return 0;
  }
  return CJxBaseDialog::OnSysCommand(message, wparam, lparam, handled);
}

void CRecoTipDialog::Notify(TNotifyUI& msg) {
  if (msg.sType != "click" || !msg.pSender) return;
  const std::string& name = msg.pSender->GetName();
  if (name == "button_Close" || name == "button_cancel") {
    StoreNoTipChoice();
    PostMessage(WM_CLOSE);
  } else if (name == "button_reco" || name == "button_recosmall") {
    StoreNoTipChoice();
    ILocalMusicData* local = host::LocalMusic();
    CSongListBase* root = nullptr;
    if (local && local->GetRootList(root) && root) local->RecognizeList(root);
    PostMessage(WM_CLOSE);
  }
}

void CRecoTipDialog::StoreNoTipChoice() {
  host::SetConfigBool(names::kSectionLocalLib, names::kKeyIsTipRecoTip,
                      m_pNoTipCheck && m_pNoTipCheck->GetCheck());
}

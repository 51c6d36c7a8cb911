#include "notices/RecoTipDialog.h"

#include <cstdio>

#include "channel/HostAccess.h"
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
    char count[12];
    std::snprintf(count, sizeof(count), "%d", m_nAddedCount);
    label->SetText(std::string("您共有") + count + "首歌曲添加成功");
  }
  m_pNoTipCheck = Find<CCheckBoxUI>("checkbox_notip");
  WireControls();
  m_PaintManager.SetLayered(true);
  CenterWindow();
  return 0;
}

void CRecoTipDialog::WireControls() {
  routes_.Clear();
  auto close = [this](TNotifyUI&) {
    StoreNoTipChoice();
    PostMessage(WM_CLOSE);
  };
  routes_.On(FindControl("button_Close"), "click", close);
  routes_.On(FindControl("button_cancel"), "click", close);
  auto recognize = [this](TNotifyUI&) {
    StoreNoTipChoice();
    ILocalMusicData* local = host::LocalMusic();
    CSongListBase* root = nullptr;
    if (local && local->GetRootList(root) && root) local->RecognizeList(root);
    PostMessage(WM_CLOSE);
  };
  routes_.On(FindControl("button_reco"), "click", recognize);
  routes_.On(FindControl("button_recosmall"), "click", recognize);
}

void CRecoTipDialog::StoreNoTipChoice() {
  host::SetConfigBool(names::kSectionLocalLib, names::kKeyIsTipRecoTip,
                      m_pNoTipCheck && m_pNoTipCheck->GetCheck());
}

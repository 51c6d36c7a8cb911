#include "RecoTipDialog.h"

CRecoTipDialog::CRecoTipDialog() = default;
CRecoTipDialog::~CRecoTipDialog() = default;

/*
 * Gives the settings dialog its defaulted constructor and destructor.
 */
#include "DownSettingDialog.h"

CDownSettingDialog::CDownSettingDialog() = default;
CDownSettingDialog::~CDownSettingDialog() = default;

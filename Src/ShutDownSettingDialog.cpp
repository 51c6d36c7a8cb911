/*
 * Supplies the defaulted constructor and destructor; the base dialog does the rest.
 */
#include "ShutDownSettingDialog.h"

CShutDownSettingDialog::CShutDownSettingDialog() = default;
CShutDownSettingDialog::~CShutDownSettingDialog() = default;

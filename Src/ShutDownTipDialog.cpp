/*
 * Supplies the defaulted constructor and destructor; the base dialog does the rest.
 */
#include "ShutDownTipDialog.h"

CShutDownTipDialog::CShutDownTipDialog() = default;
CShutDownTipDialog::~CShutDownTipDialog() = default;

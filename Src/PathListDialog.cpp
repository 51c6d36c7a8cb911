/*
 * Supplies the defaulted constructor and destructor; all behaviour comes from CJxBaseDialog.
 */
#include "PathListDialog.h"

CPathListDialog::CPathListDialog() = default;
CPathListDialog::~CPathListDialog() = default;

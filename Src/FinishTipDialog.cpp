/*
 * Keeps two song sets and an elapsed time for the dialog; each SetFinishData call replaces the
 * earlier values entirely.
 */
#include "FinishTipDialog.h"

CFinishTipDialog::CFinishTipDialog() = default;
CFinishTipDialog::~CFinishTipDialog() = default;

void CFinishTipDialog::SetFinishData(const std::set<CSongInfoBase*>& finished,
                                     const std::set<CSongInfoBase*>& failed,
                                     int elapsed_seconds) {
  finished_ = finished;
  failed_ = failed;
  elapsed_seconds_ = elapsed_seconds;
}

/*
 * Holds the channel's m_bExitTipOpen true while the dialog object lives, so a non-null channel
 * must outlive it.
 */
#include "ExitTipDialog.h"

#include "DownloadChannel.h"

CExitTipDialog::CExitTipDialog(CDownloadChannel* channel) : channel_(channel) {
  if (channel_) channel_->m_bExitTipOpen = true;
}

CExitTipDialog::~CExitTipDialog() {
  if (channel_) channel_->m_bExitTipOpen = false;
}

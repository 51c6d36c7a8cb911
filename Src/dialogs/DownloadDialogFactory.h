// The one place where the channel makes its download dialogs: a dialog of
// the kind that serves `request` for `channel`, or null when it cannot be
// made.
#pragma once

#include <memory>
#include <new>
#include <utility>

#include "dialogs/DownloadRequest.h"

class CDownloadChannel;

template <typename Dialog>
std::unique_ptr<Dialog> MakeDownloadDialog(DownloadRequest request, CDownloadChannel* channel) {
  std::unique_ptr<Dialog> dialog(new (std::nothrow) Dialog());
  if (dialog) dialog->Serve(std::move(request), channel);
  return dialog;
}

/*
 * Packs the box's size, texts, owner and button style into a host-kind request and returns the OS
 * backend's answer code unchanged.
 */
#include "ui/JxMessageBox.h"

#include "os/OsServices.h"

int CJxMessageBox::ShowMessageBox(HWND owner, const std::string& text, const std::string& title,
                                  int button_style, bool flag, int extra) {
  os::MessageBoxRequest request;
  request.kind = os::MessageBoxRequest::Kind::kHost;
  request.owner = owner;
  request.text = text;
  request.caption = title;
  request.type = static_cast<UINT>(button_style);
  request.width = width_;
  request.height = height_;
  return os::Backend().ShowMessageBox(request);
}

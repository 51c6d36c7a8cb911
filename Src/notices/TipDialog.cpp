#include "notices/TipDialog.h"

LRESULT CTipDialog::OnSysCommand(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  if (wparam == SC_MAXIMIZE_BY_CAPTION) {
    handled = 1;
    return 0;
  }
  return CJxBaseDialog::OnSysCommand(message, wparam, lparam, handled);
}

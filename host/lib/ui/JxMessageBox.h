// The host's message box: a size, a title, a text and a button style; the
// answer comes back as a code (3 confirms a two-button question).
#pragma once

#include <string>

#include "WinDefs.h"

constexpr int kJxBoxOk = 1;
constexpr int kJxBoxTwoButtons = 2;
constexpr int kJxBoxYesNo = 3;
constexpr int kJxAnswerConfirm = 3;
constexpr int kJxAnswerFirstButton = 3;

class CJxMessageBox {
 public:
  CJxMessageBox(int width, int height) : width_(width), height_(height) {}
  int ShowMessageBox(HWND owner, const std::string& text, const std::string& title,
                     int button_style, bool flag = false, int extra = 0);

 private:
  int width_;
  int height_;
};

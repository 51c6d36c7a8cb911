// A column header: name, text, state images, separator and width limits.
// A click sends "headerclick"; a header with a check box sends
// "headercheck" with the new state in wParam when the box is clicked.
#pragma once

#include "ui/Control.h"

class CListHeaderItemUI : public CControlUI {
 public:
  std::string GetClass() const override { return "ListHeaderItem"; }
  static constexpr char kInterfaceName[] = "ListHeaderItem";
  void* GetInterface(const std::string& name) override;

  void SetNormalImage(const std::string& image) { normal_image_ = image; }
  const std::string& GetNormalImage() const { return normal_image_; }
  void SetHotImage(const std::string& image) { hot_image_ = image; }
  const std::string& GetHotImage() const { return hot_image_; }
  void SetPushedImage(const std::string& image) { pushed_image_ = image; }
  const std::string& GetPushedImage() const { return pushed_image_; }
  void SetSepWidth(int width) { sep_width_ = width; }
  int GetSepWidth() const { return sep_width_; }
  void SetSepImage(const std::string& image) { sep_image_ = image; }
  const std::string& GetSepImage() const { return sep_image_; }
  void SetMinWidth(int width) { min_width_ = width; }
  int GetMinWidth() const { return min_width_; }
  void SetMaxWidth(int width) { max_width_ = width; }
  int GetMaxWidth() const { return max_width_; }
  void SetShowCheckBox(bool show) { show_check_ = show; }
  bool IsShowCheckBox() const { return show_check_; }
  bool GetCheck() const { return checked_; }
  void SetCheck(bool checked) { checked_ = checked; Invalidate(); }
  // What a click on the header's check box does.
  void ClickCheckBox();
  // Where the check box sits in the header.
  RECT CheckBoxRect() const;

  void SetAttribute(const std::string& name, const std::string& value) override;
  void DoEvent(TEventUI& event) override;
  bool Activate() override;

 protected:
  void PaintStatusImage(ICanvas& canvas) override;
  void PaintText(ICanvas& canvas) override;

 private:
  bool hot_ = false;
  bool pushed_ = false;
  std::string normal_image_;
  std::string hot_image_;
  std::string pushed_image_;
  int sep_width_ = 0;
  std::string sep_image_;
  int min_width_ = 0;
  int max_width_ = 9999;
  bool show_check_ = false;
  bool checked_ = false;
};

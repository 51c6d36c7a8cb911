// A push button with state images; a click sends "click".
#pragma once

#include "ui/Label.h"

class CButtonUI : public CLabelUI {
 public:
  std::string GetClass() const override { return "Button"; }
  static constexpr char kInterfaceName[] = "Button";
  void* GetInterface(const std::string& name) override;

  const std::string& GetNormalImage() const { return normal_image_; }
  void SetNormalImage(const std::string& image) { normal_image_ = image; Invalidate(); }
  void SetHotImage(const std::string& image) { hot_image_ = image; }
  void SetPushedImage(const std::string& image) { pushed_image_ = image; }
  void SetDisabledImage(const std::string& image) { disabled_image_ = image; }
  // The icon drawn in the button's face.
  const std::string& GetIcon() const { return icon_; }
  void SetIcon(const std::string& image) { icon_ = image; Invalidate(); }

  void SetAttribute(const std::string& name, const std::string& value) override;
  void DoEvent(TEventUI& event) override;
  bool Activate() override;

 protected:
  // The image of the current state; empty when that state has none.
  virtual const std::string& StateImage() const;
  void PaintStatusImage(ICanvas& canvas) override;

  std::string normal_image_;
  std::string hot_image_;
  std::string pushed_image_;
  std::string disabled_image_;
  std::string icon_;
  bool hot_ = false;
  bool pushed_ = false;
};

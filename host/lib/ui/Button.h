// A push button with state images; a click sends "click". Each image is a
// file name or "file='<name>' dest='l,t,r,b'" (see ImageRef); the getters
// give the text as set.
#pragma once

#include "ui/ImageRef.h"
#include "ui/Label.h"

class CButtonUI : public CLabelUI {
 public:
  std::string GetClass() const override { return "Button"; }
  static constexpr char kInterfaceName[] = "Button";
  void* GetInterface(const std::string& name) override;

  const std::string& GetNormalImage() const { return normal_image_.GetText(); }
  void SetNormalImage(const std::string& image) { SetImage(normal_image_, image); }
  void SetHotImage(const std::string& image) { SetImage(hot_image_, image); }
  void SetPushedImage(const std::string& image) { SetImage(pushed_image_, image); }
  void SetDisabledImage(const std::string& image) { SetImage(disabled_image_, image); }
  // The icon drawn in the button's face, over the state image.
  const std::string& GetIcon() const { return icon_.GetText(); }
  void SetIcon(const std::string& image) { SetImage(icon_, image); }

  void SetAttribute(const std::string& name, const std::string& value) override;
  void DoEvent(TEventUI& event) override;
  bool Activate() override;

 protected:
  // The image of the current state; the normal one when that state has none.
  virtual const ui::ImageRef& StateImage() const;
  void PaintStatusImage(ICanvas& canvas) override;
  // Parses `text` into `image` and repaints.
  void SetImage(ui::ImageRef& image, const std::string& text);

  ui::ImageRef normal_image_;
  ui::ImageRef hot_image_;
  ui::ImageRef pushed_image_;
  ui::ImageRef disabled_image_;
  ui::ImageRef icon_;
  bool hot_ = false;
  bool pushed_ = false;
};

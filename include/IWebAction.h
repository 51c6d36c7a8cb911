// The sink through which a page view reports to its owner: page calls,
// load failures and reload requests. No virtual destructor, as the host's.
#pragma once

#include <string>

class IWebAction {
 public:
  virtual void Web_CallMusic(std::string call, std::string* result) {}
  virtual void Web_LoadError(std::string url) {}
  virtual void Web_Notify2(std::string text) {}
  virtual void Web_Reload(int value) {}
  virtual void Web_Notify4(int value) {}
  virtual void Web_Notify5(int value) {}
  virtual void Web_Notify6(std::string text) {}
  virtual void Web_Notify7() {}
  virtual void Web_Notify8() {}
  virtual void Web_Notify9() {}

 protected:
  ~IWebAction() = default;
};

// Questions that the host's OS layer and menus ask the person in the
// browser: a message box, a folder or file picker, a popup menu. Each waits
// in a nested UI loop, as the system's own dialogs do, until the answer
// arrives as a posted task; a hidden window of class kPromptWindowClass
// (or kMenuWindowClass) stands for it meanwhile, so that its owner counts
// as blocked. Prompts
// still open are shown again to a tab that reconnects.
#pragma once

#include <map>

#include <nlohmann/json.hpp>

#include "WinDefs.h"
#include "os/Window.h"

namespace frontend {

class ClientLink;

class BrowserPrompts {
 public:
  explicit BrowserPrompts(ClientLink* link);
  BrowserPrompts(const BrowserPrompts&) = delete;
  BrowserPrompts& operator=(const BrowserPrompts&) = delete;
  ~BrowserPrompts();

  // Shows `request` (with its "kind") over `owner` and returns the answer,
  // or null when the loop ends first (the host quits, the owner goes away).
  nlohmann::json Ask(HWND owner, nlohmann::json request);
  // From the browser; an unknown or already answered id is ignored.
  void Answer(int id, const nlohmann::json& answer);
  void ResendAll();
  bool IsOpen(int id) const { return pending_.count(id) != 0; }

 private:
  class PromptWindow : public IWindowProc {
   public:
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override { return 0; }
  };
  struct Pending {
    HWND handle = nullptr;
    nlohmann::json message;
    nlohmann::json answer;
  };

  ClientLink* link_;
  PromptWindow window_proc_;
  std::map<int, Pending> pending_;
  int next_id_ = 1;
};

}  // namespace frontend

/*
 * Turns a question to the browser into a blocking call: Ask stores the request under a fresh id,
 * sends it and runs a nested loop on a hidden window, while Answer, called from inside that loop,
 * stores the value and destroys the window to end it. Each prompt keeps its own entry in pending_,
 * so prompts may nest.
 */
#include "BrowserPrompts.h"

#include "ClientLink.h"
#include "JxLib/Diagnostics.h"
#include "ToolkitWindows.h"
#include "os/UiLoop.h"

namespace frontend {

BrowserPrompts::BrowserPrompts(ClientLink* link) : link_(link) {}

BrowserPrompts::~BrowserPrompts() {
  for (auto& [id, pending] : pending_) {
    if (IsWindow(pending.handle)) DestroyWindow(pending.handle);
  }
}

nlohmann::json BrowserPrompts::Ask(HWND owner, nlohmann::json request) {
  os::UiLoop* loop = os::UiLoop::Current();
  if (!loop) {
    JxLib::DiagnosticAssert("loop", "BrowserPrompts::Ask without a UI loop");
    return nullptr;
  }
  if (owner && !IsWindow(owner)) owner = nullptr;
  const int id = next_id_++;
  const char* class_name =
      request.value("kind", "") == "menu" ? kMenuWindowClass : kPromptWindowClass;
  HWND handle = CreateWindowHandle(&window_proc_, owner, class_name, RECT{}, 0, 0);
  request["t"] = "prompt";
  request["id"] = id;
  request["owner"] = WindowId(owner);
  pending_[id] = Pending{handle, request, nullptr};
  link_->SendToClient(request);
  loop->RunModal(handle, class_name);
  // Still null unless Answer filled it, which is how a loop that ended early is reported.
  nlohmann::json answer = std::move(pending_[id].answer);
  pending_.erase(id);
  if (IsWindow(handle)) DestroyWindow(handle);
  link_->SendToClient({{"t", "promptDone"}, {"id", id}});
  return answer;
}

void BrowserPrompts::Answer(int id, const nlohmann::json& answer) {
  auto it = pending_.find(id);
  // The entry outlives its window until Ask resumes, so a second answer finds the id but no window
  // and cannot overwrite the first.
  if (it == pending_.end() || !IsWindow(it->second.handle)) return;
  it->second.answer = answer;
  DestroyWindow(it->second.handle);
}

void BrowserPrompts::ResendAll() {
  for (const auto& [id, pending] : pending_) {
    if (IsWindow(pending.handle)) link_->SendToClient(pending.message);
  }
}

}  // namespace frontend

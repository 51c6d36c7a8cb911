// An observer that records every message sent to the name it is registered
// under, so tests see what the module broadcast.
#pragma once

#include <string>
#include <vector>

#include "IMessageObserver.h"

struct ProbedMessage {
  int id = 0;
  JxLib::ArgumentList args;
  std::string Text(size_t index) const { return index < args.size() ? args[index].ToString() : ""; }
  // The argument at `index` as the type the sender put there, or T() when
  // it is missing.
  template <typename T>
  T Arg(size_t index) const {
    const T* value = index < args.size() ? args[index].As<T>() : nullptr;
    return value ? *value : T();
  }
};

class MessageProbe : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    messages_.push_back(ProbedMessage{id, args});
  }
  const std::vector<ProbedMessage>& messages() const { return messages_; }
  std::vector<ProbedMessage> WithId(int id) const {
    std::vector<ProbedMessage> found;
    for (const ProbedMessage& m : messages_) {
      if (m.id == id) found.push_back(m);
    }
    return found;
  }
  // The first text argument of each message with that id.
  std::vector<std::string> TextsOf(int id) const {
    std::vector<std::string> texts;
    for (const ProbedMessage& m : messages_) {
      if (m.id == id) texts.push_back(m.Text(0));
    }
    return texts;
  }
  void Clear() { messages_.clear(); }

 private:
  std::vector<ProbedMessage> messages_;
};

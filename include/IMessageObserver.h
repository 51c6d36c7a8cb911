// The base of every observer interface: one entry that turns a message id and
// its arguments into a typed callback (each interface's dispatcher).
#pragma once

#include "JxLib/Variant.h"

class IMessageObserver {
 public:
  virtual ~IMessageObserver() = default;
  virtual void OnMessage(int id, JxLib::ArgumentList& args) = 0;
};

// The base of every data module that the host registers by name.
#pragma once

class IData {
 public:
  virtual ~IData() = default;
};

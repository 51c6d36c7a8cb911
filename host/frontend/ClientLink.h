// The way back to the browser tab that controls the host: a JSON message to
// it, if one is connected. UI thread only.
#pragma once

#include <nlohmann/json.hpp>

namespace frontend {

class ClientLink {
 public:
  virtual void SendToClient(const nlohmann::json& message) = 0;
  virtual bool HasClient() const = 0;

 protected:
  virtual ~ClientLink() = default;
};

}  // namespace frontend

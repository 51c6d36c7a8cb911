// A browser tab as the front end's parts see it: records what they send.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClientLink.h"

namespace frontend {

class FakeClientLink : public ClientLink {
 public:
  void SendToClient(const nlohmann::json& message) override { sent.push_back(message); }
  bool HasClient() const override { return connected; }

  // The messages of type `type`, in order.
  std::vector<nlohmann::json> Of(const std::string& type) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& message : sent) {
      if (message.value("t", "") == type) found.push_back(message);
    }
    return found;
  }

  std::vector<nlohmann::json> sent;
  bool connected = true;
};

}  // namespace frontend

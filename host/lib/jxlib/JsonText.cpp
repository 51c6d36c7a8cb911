#include "jxlib/JsonText.h"

#include "jxlib/CodePage.h"

namespace {

// The strings of `value`, keys included, as ShownText reads them.
nlohmann::json Shown(const nlohmann::json& value) {
  if (value.is_string()) return ShownText(value.get_ref<const std::string&>());
  if (value.is_array()) {
    nlohmann::json array = nlohmann::json::array();
    for (const nlohmann::json& item : value) array.push_back(Shown(item));
    return array;
  }
  if (value.is_object()) {
    nlohmann::json object = nlohmann::json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      object[ShownText(it.key())] = Shown(it.value());
    }
    return object;
  }
  return value;
}

}  // namespace

std::string DumpJson(const nlohmann::json& value) {
  try {
    return value.dump();
  } catch (const nlohmann::json::type_error&) {
    // Only a string that is not UTF-8 makes dump throw; such values are rare,
    // so the usual one is written without a second walk.
    return Shown(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

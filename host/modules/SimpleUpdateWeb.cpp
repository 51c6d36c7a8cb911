#include "SimpleUpdateWeb.h"

namespace modules {

void SimpleUpdateWeb::UpdateWebPages(const std::string& name, const std::string& folder,
                                     int kind) {}

}  // namespace modules

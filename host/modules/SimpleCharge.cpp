#include "SimpleCharge.h"

namespace modules {

bool SimpleCharge::IsChargeEnabled() { return false; }

void SimpleCharge::ReportCharge(const std::string& action, const std::string& text,
                                const std::string& rid, int kbps, const std::string& kind) {}

}  // namespace modules

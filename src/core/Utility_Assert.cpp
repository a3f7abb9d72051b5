/*
 * Writes failed soft assertions to the debug log, only while prelog_assert_message is set.
 */
#include "core/Utility_Assert.h"

#include "core/Utility.h"

namespace korvane {

bool Utility_Assert::prelog_assert_message = false;

void Utility_Assert::Fail(const std::string& msg) {
    if (prelog_assert_message) Utility::ConditionalDebugLog(true, "Utility_Assert about to fail : " + msg);
}

} // namespace korvane

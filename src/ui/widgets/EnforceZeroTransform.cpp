/*
 * Tests the node's offset, turn and scale once on waking, keeps the result for ok() and reports a
 * failure both as an assertion and as a warning.
 */
#include "ui/widgets/EnforceZeroTransform.h"

#include "core/Utility.h"
#include "core/Utility_Assert.h"
#include "platform/Node.h"

namespace korvane {

void EnforceZeroTransform::Awake() {
    const Node* n = node();
    _ok = n->anchoredPosition == Vec2{0, 0} && n->rotation == 0.0f && n->localScale == Vec2{1, 1};
    if (!_ok) {
        Utility_Assert::Fail("EnforceZeroTransform : " + n->name() + " is moved, turned or scaled");
        Utility::DebugWarning("EnforceZeroTransform", n->name() + " is moved, turned or scaled; it should not be");
    }
}

} // namespace korvane

/*
 * Deactivates the whole node on waking, not just this component.
 */
#include "ui/widgets/CommentObject.h"

#include "platform/Node.h"

namespace korvane {

void CommentObject::Awake() { node()->SetActive(false); }

} // namespace korvane

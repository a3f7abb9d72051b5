/*
 * Disables just this component as it wakes, not its node.
 */
#include "ui/widgets/CommentComponent.h"

namespace korvane {

void CommentComponent::Awake() { SetEnabled(false); }

} // namespace korvane

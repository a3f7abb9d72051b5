/*
 * Copies a target's anchors and rotation to its own node, at once or through two tweens whose
 * handles are kept so the next move can kill them.
 */
#include "ui/widgets/LocationTargetMover.h"

#include "platform/Node.h"
#include "ui/widgets/LocationTarget.h"

namespace korvane {

void LocationTargetMover::StopMoving() {
    _anchors.Kill();
    _rotation.Kill();
}

void LocationTargetMover::SetToLocationTarget(const LocationTarget* target) {
    if (!target) return;
    StopMoving();
    const Node* t = target->node();
    node()->anchorMin = t->anchorMin;
    node()->anchorMax = t->anchorMax;
    node()->rotation = t->rotation;
}

void LocationTargetMover::TweenToLocationTarget(const LocationTarget* target, float tweenTime) {
    // A null target leaves a move under way running.
    if (!target) return;
    StopMoving();
    const Node* t = target->node();
    _anchors = Tweens::Anchors(node(), t->anchorMin, t->anchorMax, tweenTime);
    // For a tweenTime of 1 s the turn takes 0.2 s.
    _rotation = Tweens::Rotate(node(), t->rotation, tweenTime / 5.0f);
}

} // namespace korvane

/*
 * Builds a node with a skeletal animation, plays one of three bursts on it once, and starts a
 * sequence that destroys the node after that burst's length, so a caller has nothing to remove.
 */
#include "screens/mission/GunfireWidget.h"

#include "core/Utility.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Skeleton.h"

namespace korvane {

GunfireWidget* GunfireWidget::Build(Node* parent, const std::string& name) {
    Node* n = parent->CreateChild(name, false);
    n->Place({0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* burst = n->AddComponent<GunfireWidget>();
    auto* player = n->AddComponent<SkeletonAnimation>();
    player->SetData(Resources::LoadSkeletonData(kSkeletonData));
    burst->skeletalController = player;
    return burst;
}

float GunfireWidget::BeginPlay() {
    SkeletonAnimation* player = skeletalController.get();
    float length = 0.0f;
    if (player) {
        player->ResetPose();
        _playing = Utility::PickOne<std::string>(kAnimations[0], kAnimations[1], kAnimations[2]);
        // The length stays 0 when no entry or no animation comes back, and the removal below then
        // waits zero seconds.
        if (TrackEntry* entry = player->SetAnimation(0, _playing, false); entry && entry->animation)
            length = entry->animation->duration;
    }
    StartSequence(RemoveAfter(length));
    return length;
}

Sequence GunfireWidget::RemoveAfter(float seconds) {
    co_await Seconds{seconds};
    node()->Destroy();
}

} // namespace korvane

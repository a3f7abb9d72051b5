#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace korvane {

class Node;
class SkeletonAnimation;

// One muzzle-flash burst of the combat screen: a skeletal animation that plays one of its
// three bursts once and then removes itself.
class GunfireWidget : public Component {
public:
    // The skeletal data of every burst (assets/skeletons/<name>.json) and its animations.
    static constexpr const char* kSkeletonData = "GunfireBurst_SkeletonData";
    static constexpr const char* kAnimations[3] = {"explosion_A_01", "explosion_A_trails", "explosion_B_02"};

    Ref<SkeletonAnimation> skeletalController;

    // A burst under `parent`, inactive until placed and started (the screen keeps one as
    // its template and makes the others like it).
    static GunfireWidget* Build(Node* parent, const std::string& name = "Gunfire");
    // Plays one of the bursts, picked with equal chance, and removes the burst when it has
    // played; returns its length in seconds (0 when the data is missing: it goes at once).
    float BeginPlay();
    // The burst that played last (tests, the gallery).
    const std::string& playing() const { return _playing; }

    std::string TypeName() const override { return "GunfireWidget"; }

private:
    Sequence RemoveAfter(float seconds);
    std::string _playing;
};

} // namespace korvane

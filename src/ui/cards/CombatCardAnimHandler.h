#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "ui/cards/CardAnimationClip.h"

namespace korvane {

class Animator;
class CanvasGroup;
class CombatCardController;

// Drives a card view's animations: when the view's animation controller is told to change
// animation, it plays the numbered clip on the card (the clips of the animation manager),
// and calls the view back when a flip reaches its turning point. A clip that ends holds its
// last pose (a card that died stays gone) until the next clip or ResetPose.
class CombatCardAnimHandler : public Component {
public:
    static constexpr const char* kDesiredAnimationParameter = "DesiredCardAnimation";
    static constexpr const char* kChangeTrigger = "AnimationChangeTrigger";

    Ref<CombatCardController> view;
    Ref<Animator> controller;
    Ref<Node> motion;           // the node the clips move
    Ref<CanvasGroup> motionGroup;
    std::vector<Ref<CanvasGroup>> glows;

    // Plays the clip of that number at once (a number without a clip holds still for 1 s).
    void Play(int animNumber);
    bool playing() const { return _playing; }
    int currentAnimation() const { return _current; }
    float clipTime() const { return _time; }
    const CardAnimationPose& pose() const { return _pose; }
    void ResetPose();

    void Awake() override;
    void OnDestroy() override;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "CombatCardAnimHandler"; }

private:
    void Apply(const CardAnimationPose& p);
    Subscription _listener;
    int _current = 0;
    bool _playing = false;
    bool _flipped = false;
    float _time = 0;
    float _length = 0;
    CardAnimationPose _pose;
};

} // namespace korvane

#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace korvane {

class Animator;
class CanvasGroup;

// A highlight that glows and breathes while an animation controller keeps setting its
// trigger (a mission that is ready), and fades away once the trigger stops coming.
class PulseOnTrigger : public Component {
public:
    Ref<Animator> controller;
    std::string triggerName;
    Ref<CanvasGroup> highlight;
    float pulsesPerSecond = 0.8f;
    float lowAlpha = 0.35f, highAlpha = 1.0f;

    bool lit() const { return _lit; }
    void Awake() override;
    void OnDestroy() override;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "PulseOnTrigger"; }

private:
    Subscription _listener;
    bool _lit = false;
    int _framesSinceTrigger = 1000;
    float _phase = 0;
};

} // namespace korvane

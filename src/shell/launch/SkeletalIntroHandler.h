#pragma once
#include "shell/launch/LaunchSceneHandler.h"

namespace korvane {

// Beside the name entry's first animation: reports the intro as running for its first six
// seconds of frame time.
class SkeletalIntroHandler : public LaunchSceneHandler<SkeletalIntroHandler> {
public:
    static constexpr double kPresentationSeconds = 6.0;

    double startTime = 0.0;  // frame time of its first frame
    bool presentationActive() const;

    void Awake() override;
    void Start() override;
    std::string TypeName() const override { return "SkeletalIntroHandler"; }
};

} // namespace korvane

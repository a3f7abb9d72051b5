/*
 * Measures the intro from the engine time recorded in Start: begun at 10.0, it is active at 15.9
 * and over at 16.0.
 */
#include "shell/launch/SkeletalIntroHandler.h"

#include "platform/Image.h"
#include "platform/Engine.h"

namespace korvane {

void SkeletalIntroHandler::Awake() { RegisterOrStandDown(); }

void SkeletalIntroHandler::Start() {
    if (!registered()) return;
    ready = true;
    startTime = engine()->time();
}

bool SkeletalIntroHandler::presentationActive() const {
    Engine* e = engine();
    return ready && e && e->time() - startTime < kPresentationSeconds;
}

} // namespace korvane

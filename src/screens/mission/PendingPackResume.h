#pragma once
#include <vector>

#include "core/Guid.h"
#include "platform/Component.h"

namespace korvane {

// A pack that the last run left half opened (the game was closed or killed on the reveal
// screen, or before its opener could show it) would otherwise wait in the store for good:
// nothing else opens a pending pack again. Once the save has loaded, each such pack is
// shown on the reveal screen, one at a time, whenever no screen is up. Packs with a story
// card are left to the story screen; packs made during this run are shown by their makers.
class PendingPackResume : public Component {
public:
    // Frame time after the hub comes up before the first pack is shown.
    static constexpr float kSettleSeconds = 0.5f;

    void Update(float deltaSeconds) override;
    const std::vector<Guid>& leftOver() const { return _leftOver; }
    std::string TypeName() const override { return "PendingPackResume"; }

    // Whether the pack is pending, holds no story card and has a card the reveal can show.
    static bool Resumable(const Guid& packKey);

private:
    bool _captured = false;
    bool _done = false;
    float _settle = 0.0f;
    std::vector<Guid> _leftOver;
};

} // namespace korvane

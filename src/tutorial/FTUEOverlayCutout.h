#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Geometry.h"
#include "platform/Object.h"

namespace korvane {

class CanvasGroup;
class FTUEHighlightSoundTriggers;

// Opens an overlay's dimmed cover over the control the player must use. The control is found
// by its name under the screen it belongs to (the first of that name top to bottom, as a
// player reads), every frame its rect is followed: the four mask regions cover the rest of
// the screen, the highlight rings the hole, the pointer points at it and the message stands
// beside it. While no such control is on screen (a list still empty, a card not dealt yet) the
// cover is closed and the overlay's fallback close control shows, so the player is never held
// by an overlay that points at nothing.
class FTUEOverlayCutout : public Component {
public:
    struct Target {
        std::string name;
        int index = 0; // the n-th of that name, top to bottom then left to right
    };
    // Where the targets live: the hub, or the root of the overlay's screen.
    Ref<Node> searchRoot;
    std::vector<Target> targets;
    float padding = 12.0f;
    // False: the overlay only points (its masks, if any, let touches through).
    bool blockAroundHole = true;
    Ref<Node> maskTop, maskBottom, maskLeft, maskRight;
    Ref<Node> highlight;
    Ref<Node> pointer;
    Ref<Node> message;
    Ref<Node> fallbackClose;
    // The message's full height, and the part of it the fallback's row takes.
    float messageHeight = 0;
    float fallbackRowHeight = 0;
    // Without a hole the message stands at this height (a fraction of the screen).
    float messageCentreWithoutHole = 0.5f;
    // The message keeps that height even beside a hole.
    bool messagePinned = false;
    Ref<FTUEHighlightSoundTriggers> highlightSounds;

    static constexpr float kPulseSeconds = 1.4f;
    static constexpr int kFlashesWithSound = 2;

    bool holeOpen() const { return _holeOpen; }
    RectF hole() const { return _hole; }
    // The control that the hole shows (the first target found), or null.
    Node* target() const;
    // Every target found, in the order of `targets`.
    std::vector<Node*> found() const;

    void OnEnable() override;
    void Update(float deltaSeconds) override;
    void Layout() override;
    std::string TypeName() const override { return "FTUEOverlayCutout"; }

private:
    void FindTargets();
    void PlaceMasks();
    void PlaceMessageAndPointer();
    // Where the screen's words are, outside the hole: the message and the pointer keep off them.
    std::vector<RectF> WordsAround() const;

    std::vector<Ref<Node>> _found;
    RectF _hole;
    bool _holeOpen = false;
    bool _announced = false;
    int _framesSinceSearch = 0;
    float _time = 0;
    int _flashes = 0;
    // The message's height and the pointer's centre, chosen for the hole they were placed by
    // (chosen again only when the hole moves, so neither wanders while the player reads).
    RectF _placedFor{-1, -1, -1, -1};
    float _placedForHeight = -1;
    float _messageY = 0;
    float _pointerX = 0;
};

} // namespace korvane

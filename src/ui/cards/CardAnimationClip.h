#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// Our card animation format: a clip moves a whole card (its scale, turn, opacity, offset
// and glow) along keyed tracks, and may mark the instant a flip shows the other face.
//
//   { "clips": { "TroopReveal": { "duration": 0.6, "flip": 0.3, "tracks": {
//        "scaleX": [[0, 1], [0.3, 0], [0.6, 1]], "scale": [[0, 1], [0.3, 1.08], [0.6, 1]] } } } }
//
// Tracks: "scale" (both axes), "scaleX", "scaleY", "rotation" (degrees, clockwise),
// "alpha", "offsetX" and "offsetY" (in card heights, y downward) and "glow" (0..1).
// Keys are [time, value], interpolated smoothly between; before the first key a track holds
// its first value and after the last its last. A track a clip leaves out stays at rest.
struct CardAnimationPose {
    float scaleX = 1, scaleY = 1, rotation = 0, alpha = 1, offsetX = 0, offsetY = 0, glow = 0;
};

struct CardAnimationClip {
    struct Key {
        float time = 0, value = 0;
    };
    std::string name;
    float duration = 0;
    std::optional<float> flipTime;
    std::map<std::string, std::vector<Key>> tracks;

    CardAnimationPose Sample(float time) const;

    // The clips of a file by name; a clip that does not read is left out with a warning
    // naming it (`origin` names the file in the warnings).
    static std::map<std::string, std::shared_ptr<CardAnimationClip>> ParseLibrary(const std::string& jsonText,
                                                                                  const std::string& origin);
    static const std::vector<std::string>& TrackNames();
};

} // namespace korvane

/*
 * Reads card animation clips from JSON and works out a card's pose at a given time. ParseLibrary
 * checks each clip in full before adding it, so a faulty clip is dropped while the others stay
 * usable. Sample depends on that checking: Track walks the keys in order and expects their times
 * not to go backwards. Tracks are found by name, so a name must be spelled alike in TrackNames and
 * in Sample.
 */
#include "ui/cards/CardAnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/Utility.h"

namespace korvane {

namespace {
// Times outside the keys take the nearest end's value. Between the keys [0, 1] and [0.3, 0], t =
// 0.075 gives u = 0.25, eased to 0.25 * 0.25 * 2.5 = 0.15625, so the result is about 0.844 where a
// straight line would give 0.75.
float Track(const std::vector<CardAnimationClip::Key>& keys, float t, float rest) {
    if (keys.empty()) return rest;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& a = keys[i - 1];
        const auto& b = keys[i];
        // The first key at or after t closes the interval. Two inner keys with the same time
        // therefore make a jump: the first one's value holds at that instant, the second one's
        // just after it.
        if (t > b.time) continue;
        float span = b.time - a.time;
        float u = span > 0 ? (t - a.time) / span : 1.0f;
        u = u * u * (3.0f - 2.0f * u);  // eased in and out between keys
        return a.value + (b.value - a.value) * u;
    }
    return keys.back().value;
}
} // namespace

const std::vector<std::string>& CardAnimationClip::TrackNames() {
    // ParseLibrary refuses a clip with a track outside this list; a new track needs its name here
    // and a line in Sample.
    static const std::vector<std::string> names = {"scale", "scaleX", "scaleY", "rotation",
                                                   "alpha", "offsetX", "offsetY", "glow"};
    return names;
}

CardAnimationPose CardAnimationClip::Sample(float t) const {
    CardAnimationPose p;
    auto track = [&](const char* trackName, float rest) {
        auto it = tracks.find(trackName);
        return it == tracks.end() ? rest : Track(it->second, t, rest);
    };
    // The common scale multiplies each axis, so a clip can flip and swell at once: scale 1.08 with
    // scaleX 0.5 gives 0.54 across and 1.08 down.
    float s = track("scale", 1.0f);
    p.scaleX = s * track("scaleX", 1.0f);
    p.scaleY = s * track("scaleY", 1.0f);
    p.rotation = track("rotation", 0.0f);
    // Keys may hold values outside 0 to 1; opacity and glow are limited here, the other tracks are
    // not.
    p.alpha = std::clamp(track("alpha", 1.0f), 0.0f, 1.0f);
    p.offsetX = track("offsetX", 0.0f);
    p.offsetY = track("offsetY", 0.0f);
    p.glow = std::clamp(track("glow", 0.0f), 0.0f, 1.0f);
    return p;
}

std::map<std::string, std::shared_ptr<CardAnimationClip>> CardAnimationClip::ParseLibrary(const std::string& text,
                                                                                         const std::string& origin) {
    std::map<std::string, std::shared_ptr<CardAnimationClip>> out;
    // With exceptions turned off, malformed text yields a discarded value, which fails the object
    // test below and ends in the same warning.
    auto root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object() || !root.contains("clips") || !root["clips"].is_object()) {
        Utility::DebugWarning("CardAnimation", origin + " holds no \"clips\" object; card animations last 1 s and do not move");
        return out;
    }
    for (auto& [name, c] : root["clips"].items()) {
        auto bad = [&](const std::string& why) {
            Utility::DebugWarning("CardAnimation", origin + ": the clip \"" + name + "\" is left out: " + why);
        };
        if (!c.is_object() || !c.contains("duration") || !c["duration"].is_number()) {
            bad("it has no duration");
            continue;
        }
        auto clip = std::make_shared<CardAnimationClip>();
        clip->name = name;
        clip->duration = c["duration"].get<float>();
        // Written as a negated comparison so that a NaN is refused too.
        if (!(clip->duration > 0) || !std::isfinite(clip->duration)) {
            bad("its duration is not a positive number");
            continue;
        }
        if (c.contains("flip")) {
            // Both ends count as inside: a clip of 0.6 s may flip at 0 or at 0.6.
            if (!c["flip"].is_number() || c["flip"].get<float>() < 0 || c["flip"].get<float>() > clip->duration) {
                bad("its flip is not a time inside the clip");
                continue;
            }
            clip->flipTime = c["flip"].get<float>();
        }
        // The breaks below leave only the inner loops; this flag carries the refusal out to the
        // clip loop, so one bad track drops the whole clip.
        bool ok = true;
        if (c.contains("tracks")) {
            if (!c["tracks"].is_object()) {
                bad("its tracks are not an object");
                ok = false;
            } else
                for (auto& [track, keys] : c["tracks"].items()) {
                    const auto& known = TrackNames();
                    if (std::find(known.begin(), known.end(), track) == known.end()) {
                        bad("it has a track \"" + track + "\" that cards do not have");
                        ok = false;
                        break;
                    }
                    std::vector<Key> list;
                    if (!keys.is_array()) ok = false;
                    else
                        for (auto& k : keys) {
                            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
                                ok = false;
                                break;
                            }
                            Key key{k[0].get<float>(), k[1].get<float>()};
                            // Equal times pass, which lets a clip jump between values. An empty
                            // key list passes as well and leaves its track at rest.
                            if (!list.empty() && key.time < list.back().time) {
                                ok = false;
                                break;
                            }
                            list.push_back(key);
                        }
                    if (!ok) {
                        bad("its track \"" + track + "\" is not a list of [time, value] keys in time order");
                        break;
                    }
                    clip->tracks[track] = std::move(list);
                }
        }
        if (!ok) continue;
        out[name] = clip;
    }
    return out;
}

} // namespace korvane

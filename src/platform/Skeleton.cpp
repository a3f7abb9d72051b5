/*
 * Turns JSON text into bones and animation clips, plays the clips on numbered tracks and draws the
 * posed bones as textured quads. Parse builds the data or rejects the whole text; SetData then
 * hands it to the component. Each Update moves the track times on, rebuilds the pose and only then
 * tells the completion listeners, and Draw reads the pose that is left. The pose list runs
 * parallel to the bone list, index for index. Tracks hold raw pointers to clips inside the data,
 * so they must not outlive it.
 */
#include "platform/Skeleton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "core/Utility.h"
#include "platform/Node.h"
#include "platform/Renderer.h"

namespace korvane {

namespace {
// A missing or wrongly typed field gives the fallback instead of failing the load: "x": "10" is a
// string, so it reads as the fallback.
float Num(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
}

// One key without a numeric time rejects the whole array. On false, out may already hold some
// keys; Parse then gives up the whole data, so they are not used.
bool ReadKeys(const nlohmann::json& arr, bool single, std::vector<SkeletonKey>& out) {
    if (!arr.is_array()) return false;
    for (auto& k : arr) {
        if (!k.is_object() || !k.contains("time") || !k["time"].is_number()) return false;
        SkeletonKey key;
        key.time = k["time"].get<float>();
        if (single) key.x = Num(k, "value", 0);
        else {
            key.x = Num(k, "x", 0);
            key.y = Num(k, "y", 0);
        }
        out.push_back(key);
    }
    // Sample needs ascending times, so keys may be listed in any order. The stable sort keeps keys
    // with the same time in their listed order, which decides the value on each side of a jump.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return true;
}

// Linear between keys; before the first key its value, after the last the last.
bool Sample(const std::vector<SkeletonKey>& keys, float t, float& x, float& y) {
    // False leaves x and y untouched, so the caller must not read them and keeps the value it had.
    if (keys.empty()) return false;
    if (t <= keys.front().time) {
        x = keys.front().x;
        y = keys.front().y;
        return true;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after t ends the segment. With two keys at the same time, t exactly
        // there gives the first one's value, and later times blend from the second.
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            float span = b.time - a.time;
            // Keys 0 at 0 s and 360 at 1.5 s, sampled at 0.5 s, give f = 1/3 and x = 120.
            float f = span > 0 ? (t - a.time) / span : 1.0f;
            x = a.x + (b.x - a.x) * f;
            y = a.y + (b.y - a.y) * f;
            return true;
        }
    }
    x = keys.back().x;
    y = keys.back().y;
    return true;
}
} // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& name, const std::string& text) {
    // With exceptions switched off, malformed text comes back as a discarded value, which is
    // tested below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const std::string& why) {
        Utility::DebugWarning("Skeleton", "skeletal data " + name + " not loaded: " + why);
        return std::shared_ptr<SkeletonData>();
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto data = std::make_shared<SkeletonData>(name);
    if (!j.contains("bones") || !j["bones"].is_array()) return fail("no bones list");
    for (auto& b : j["bones"]) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) return fail("a bone without a name");
        SkeletonBone bone;
        bone.name = b["name"].get<std::string>();
        if (b.contains("parent")) {
            if (!b["parent"].is_string()) return fail("bone " + bone.name + " has a parent that is not a name");
            std::string p = b["parent"].get<std::string>();
            // Only the bones read so far are searched, so a parent must be listed before its
            // children and a bone cannot name itself. This rules out cycles and lets Draw work out
            // all transforms in one pass.
            auto it = std::find_if(data->bones.begin(), data->bones.end(), [&](auto& x) { return x.name == p; });
            if (it == data->bones.end()) return fail("bone " + bone.name + " names an unknown or later parent " + p);
            bone.parent = int(it - data->bones.begin());
        }
        bone.x = Num(b, "x", 0);
        bone.y = Num(b, "y", 0);
        bone.rotation = Num(b, "rotation", 0);
        // Scales default to 1 because they multiply; the other numbers default to 0.
        bone.scaleX = Num(b, "scaleX", 1);
        bone.scaleY = Num(b, "scaleY", 1);
        bone.width = Num(b, "width", 0);
        bone.height = Num(b, "height", 0);
        if (b.contains("sprite") && b["sprite"].is_string()) bone.sprite = b["sprite"].get<std::string>();
        data->bones.push_back(bone);
    }
    if (j.contains("animations")) {
        if (!j["animations"].is_object()) return fail("animations is not an object");
        for (auto& [animName, a] : j["animations"].items()) {
            if (!a.is_object() || !a.contains("duration") || !a["duration"].is_number())
                return fail("animation " + animName + " has no duration");
            SkeletonAnimationClip clip;
            clip.name = animName;
            // A negative duration becomes 0, which Update handles as a clip without length.
            clip.duration = std::max(0.0f, a["duration"].get<float>());
            if (a.contains("bones")) {
                for (auto& [boneName, tl] : a["bones"].items()) {
                    auto it = std::find_if(data->bones.begin(), data->bones.end(), [&](auto& x) { return x.name == boneName; });
                    // A timeline for a bone that does not exist fails the load, so a misspelt name
                    // shows up here instead of as a bone that stays still.
                    if (it == data->bones.end()) return fail("animation " + animName + " moves unknown bone " + boneName);
                    SkeletonBoneTimeline t;
                    // An absent list is fine and leaves the timeline empty; a list that is present
                    // but malformed fails the load.
                    if (tl.contains("rotate") && !ReadKeys(tl["rotate"], true, t.rotate)) return fail("bad rotate keys on " + boneName);
                    if (tl.contains("translate") && !ReadKeys(tl["translate"], false, t.translate)) return fail("bad translate keys on " + boneName);
                    if (tl.contains("scale") && !ReadKeys(tl["scale"], false, t.scale)) return fail("bad scale keys on " + boneName);
                    clip.bones[boneName] = std::move(t);
                }
            }
            data->animations[animName] = std::move(clip);
        }
    }
    return data;
}

// The result points into the map, so it is good only while this data lives and the entry stays in
// it. Track entries keep such pointers.
const SkeletonAnimationClip* SkeletonData::FindAnimation(const std::string& n) const {
    auto it = animations.find(n);
    return it == animations.end() ? nullptr : &it->second;
}

// The old tracks point into the old data's clips, so they have to go along with it. Null data
// leaves an empty pose, and Draw then does nothing.
void SkeletonAnimation::SetData(std::shared_ptr<SkeletonData> data) {
    _data = std::move(data);
    _tracks.clear();
    ResetPose();
}

void SkeletonAnimation::ResetPose() {
    _tracks.clear();
    _pose.clear();
    if (!_data) return;
    for (auto& b : _data->bones) _pose.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
}

// Starts the clip from time 0 and poses the bones at once, without waiting for the next Update.
// Whatever was on the track is overwritten with its listeners, and its onComplete is not run. The
// returned pointer stays good while the track is in the map, since map entries do not move when
// others come and go.
TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (!_data) return nullptr;
    const auto* clip = _data->FindAnimation(name);
    if (!clip) return nullptr;
    // Reached only once the clip is found, because indexing would create the track.
    TrackEntry& e = _tracks[track];
    e = TrackEntry{};
    // The new serial keeps a completion that Update has queued for the previous entry from
    // reaching this one's listeners.
    e.serial = ++_nextSerial;
    e.animation = clip;
    e.loop = loop;
    ApplyPose();
    return &e;
}

// The track stays in the map with a null animation, which ApplyPose skips, so its bones fall back
// to the other tracks or the setup pose.
void SkeletonAnimation::SetEmptyAnimation(int track) {
    TrackEntry& e = _tracks[track];
    e = TrackEntry{};
    ApplyPose();
}

void SkeletonAnimation::ClearTrack(int track) {
    _tracks.erase(track);
    ApplyPose();
}

void SkeletonAnimation::ClearTracks() {
    _tracks.clear();
    ApplyPose();
}

// Null both for a track that was not set and for one holding the empty animation.
TrackEntry* SkeletonAnimation::GetCurrent(int track) {
    auto it = _tracks.find(track);
    return (it == _tracks.end() || !it->second.animation) ? nullptr : &it->second;
}

// Searches by name; if two bones share a name, the first one listed answers.
std::optional<SkeletonAnimation::BonePose> SkeletonAnimation::PoseOf(const std::string& boneName) const {
    if (!_data) return std::nullopt;
    for (size_t i = 0; i < _data->bones.size() && i < _pose.size(); ++i)
        if (_data->bones[i].name == boneName) return _pose[i];
    return std::nullopt;
}

// Starts again from the setup pose each time, so nothing adds up from frame to frame. The map goes
// through tracks in ascending number, and a higher one overrides a lower one only for the bones
// and properties it has keys for.
void SkeletonAnimation::ApplyPose() {
    if (!_data) return;
    _pose.clear();
    for (auto& b : _data->bones) _pose.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
    for (auto& [track, e] : _tracks) {
        if (!e.animation) continue;
        float t = e.time;
        for (size_t i = 0; i < _data->bones.size(); ++i) {
            auto it = e.animation->bones.find(_data->bones[i].name);
            if (it == e.animation->bones.end()) continue;
            float x, y;
            const auto& b = _data->bones[i];
            // Keys are relative to the setup pose: rotation and translation are added, scale is
            // multiplied. A setup rotation of 10 with a key of 30 gives 40; a setup scale of 2
            // with a key of 0.5 gives 1.
            if (Sample(it->second.rotate, t, x, y)) _pose[i].rotation = b.rotation + x;
            if (Sample(it->second.translate, t, x, y)) {
                _pose[i].x = b.x + x;
                _pose[i].y = b.y + y;
            }
            if (Sample(it->second.scale, t, x, y)) {
                _pose[i].scaleX = b.scaleX * x;
                _pose[i].scaleY = b.scaleY * y;
            }
        }
    }
}

void SkeletonAnimation::Update(float dt) {
    // Completions are collected first and delivered after the loop, since a listener that changes
    // the tracks would disturb the map being walked.
    std::vector<std::pair<int, uint64_t>> completions;  // track and the entry that completed
    for (auto& [track, e] : _tracks) {
        if (!e.animation) continue;
        float before = e.time;
        e.time += dt * timeScale;
        float d = e.animation->duration;
        if (d <= 0) {
            // A clip without length completes while its time is still 0, so once time has moved on
            // it does not complete again, even when looping.
            if (before == 0) completions.push_back({track, e.serial});
            continue;
        }
        if (e.loop) {
            // A long frame can pass the end several times, and each pass counts. With a duration
            // of 0.5, time 0.4 and a step of 1.2, 1.6 comes down to about 0.1 with three
            // completions.
            while (e.time >= d) {
                e.time -= d;
                completions.push_back({track, e.serial});
            }
        } else if (before < d && e.time >= d) {
            // Testing the time before the step makes this happen only as the end is crossed. The
            // entry stays on its track, so the final pose holds.
            e.time = d;
            completions.push_back({track, e.serial});
        }
    }
    ApplyPose();
    // After the poses are set, so a listener may clear or replace tracks: an entry that has
    // gone meanwhile tells nobody.
    for (auto& [track, serial] : completions) {
        auto it = _tracks.find(track);
        // If a listener replaces the track, the serials differ and the old entry's remaining
        // completions are dropped.
        if (it != _tracks.end() && it->second.serial == serial) it->second.onComplete.Invoke();
    }
}

void SkeletonAnimation::Draw(DrawContext& ctx) {
    if (!_data || _pose.empty()) return;
    // World transform per bone (parents come first in the list), drawn from the rect's centre.
    std::vector<Affine2D> world(_data->bones.size());
    Affine2D origin = ctx.localToScreen * Affine2D::Translate({ctx.rectSize.x / 2, ctx.rectSize.y / 2});
    std::vector<float> rot(_data->bones.size(), 0.0f);
    for (size_t i = 0; i < _data->bones.size(); ++i) {
        const auto& b = _data->bones[i];
        const auto& p = _pose[i];
        Affine2D local = Affine2D::Translate({p.x, p.y}) * Affine2D::Rotate(p.rotation) * Affine2D::Scale({p.scaleX, p.scaleY});
        // The parent's transform is already filled in, thanks to the order Parse enforces. Bones
        // without a parent start from the rect's centre.
        world[i] = (b.parent >= 0 ? world[size_t(b.parent)] : origin) * local;
        // The quad takes its angle separately, so rotations are summed down the chain: a root at
        // 30 and a child at 45 give 75 plus the context's own rotation.
        rot[i] = (b.parent >= 0 ? rot[size_t(b.parent)] : ctx.totalRotation) + p.rotation;
        // Skipping comes after the transform is stored, so a bone without a picture still carries
        // its children.
        if (b.sprite.empty() || b.width <= 0 || b.height <= 0) continue;
        auto sprite = Resources::LoadSprite(b.sprite);
        if (!sprite) continue;
        Vec2 c = world[i].Apply({0, 0});
        float w = b.width * p.scaleX * ctx.totalScale.x, h = b.height * p.scaleY * ctx.totalScale.y;
        if (std::fabs(w) < 0.5f || std::fabs(h) < 0.5f) continue;  // shrunk to nothing
        // The larger axis decides the texture's scale; fabs keeps it positive for mirrored bones.
        float scale = std::max(std::fabs(p.scaleX * ctx.totalScale.x), std::fabs(p.scaleY * ctx.totalScale.y));
        auto tex = sprite->TextureForScaled(*ctx.renderer, b.width, b.height, scale, ctx.pixelScale);
        if (!tex) continue;
        DrawQuad q;
        q.source = {0, 0, float(tex->width()), float(tex->height())};
        q.dest = {c.x - w / 2, c.y - h / 2, w, h};
        q.angle = rot[i];
        // Clamping first keeps the product within 0 to 255, the range a byte can hold: an alpha of
        // 0.5 gives 127.
        q.tint = {255, 255, 255, uint8_t(std::clamp(ctx.alpha, 0.0f, 1.0f) * 255)};
        ctx.renderer->DrawTexture(*tex, q);
    }
}

} // namespace korvane

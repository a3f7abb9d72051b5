#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Resources.h"

namespace korvane {

// Our skeletal-animation format (JSON):
// {
//   "bones": [ {"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "y": 0,
//              "rotation": 0, "scaleX": 1, "scaleY": 1, "sprite": "gear", "width": 40, "height": 40} ],
//   "animations": {
//     "animation": { "duration": 1.5, "bones": { "arm": {
//        "rotate":    [ {"time": 0, "value": 0}, {"time": 1.5, "value": 360} ],
//        "translate": [ {"time": 0, "x": 0, "y": 0} ],
//        "scale":     [ {"time": 0, "x": 1, "y": 1} ] } } } }
// }
// Keys are interpolated linearly; a bone without keys keeps its setup pose.
struct SkeletonKey {
    float time = 0.0f;
    float x = 0.0f, y = 0.0f;  // the value of a rotate key is in x
};
struct SkeletonBoneTimeline {
    std::vector<SkeletonKey> rotate, translate, scale;
};
struct SkeletonAnimationClip {
    std::string name;
    float duration = 0.0f;
    std::map<std::string, SkeletonBoneTimeline> bones;
};
struct SkeletonBone {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    std::string sprite;
    float width = 0, height = 0;
};

class SkeletonData : public Resource {
public:
    explicit SkeletonData(std::string name) : Resource(std::move(name)) {}
    ResourceType type() const override { return ResourceType::eSkeletonData; }
    // Null (with a warning naming what is wrong) for a text that is not our format.
    static std::shared_ptr<SkeletonData> Parse(const std::string& name, const std::string& jsonText);
    const SkeletonAnimationClip* FindAnimation(const std::string& name) const;

    std::vector<SkeletonBone> bones;
    std::map<std::string, SkeletonAnimationClip> animations;
};

// One playing animation on a track.
struct TrackEntry {
    const SkeletonAnimationClip* animation = nullptr;  // null: the empty animation
    bool loop = false;
    float time = 0.0f;
    Event<> onComplete;  // each time the animation reaches its end
    uint64_t serial = 0;  // which SetAnimation made it
};

// Plays skeletal animations on numbered tracks; later tracks override earlier ones.
class SkeletonAnimation : public Component {
public:
    void SetData(std::shared_ptr<SkeletonData> data);
    const std::shared_ptr<SkeletonData>& data() const { return _data; }
    // Back to the setup pose, every track cleared.
    void ResetPose();
    // Null (and nothing changes) when the data has no animation of that name.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    void SetEmptyAnimation(int track);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track);
    // Seconds per second of frame time.
    float timeScale = 1.0f;

    struct BonePose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    // The bone's pose relative to its parent, as of the last update.
    std::optional<BonePose> PoseOf(const std::string& boneName) const;

    void Update(float dt) override;
    void Draw(DrawContext& context) override;
    std::string TypeName() const override { return "SkeletonAnimation"; }

private:
    void ApplyPose();
    std::shared_ptr<SkeletonData> _data;
    std::map<int, TrackEntry> _tracks;
    std::vector<BonePose> _pose;
    uint64_t _nextSerial = 0;
};

} // namespace korvane

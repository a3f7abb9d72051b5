#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Manager.h"
#include "ui/cards/CombatCardAnimation.h"

namespace korvane {

class InstanceCard;
struct CardAnimationClip;

// Knows the card animations: which clip plays for each animation number and how long it is.
// The clips are read from the game's clip file (animations/card_clips.json) when the scene
// assigns none.
class CombatCardControllerAnimInfoManager : public Manager {
public:
    static constexpr const char* kClipFile = "animations/card_clips.json";
    static CombatCardControllerAnimInfoManager* Instance() {
        return ManagerInstance<CombatCardControllerAnimInfoManager>::Instance();
    }

    std::vector<std::pair<eCombatCardAnimation, std::shared_ptr<CardAnimationClip>>> usedAnimations;
    const std::map<int, float>& animToTimeMap() const { return _animToTimeMap; }

    // The clip's length in seconds; 1 s for a number without a clip.
    float GetLength(int animID) const;
    float GetLength(eCombatCardAnimation anim) const { return GetLength(int(anim)); }
    const CardAnimationClip* Clip(int animID) const;
    // The gloat a machine plays when it has no skeletal gloat of its own.
    static eCombatCardAnimation FallbackAnimationBySuit(const InstanceCard* instanceCard);

    // Reads the clips of a file, replacing the ones in use (tests, tools).
    void LoadClips(const std::string& jsonText, const std::string& origin);

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "CombatCardControllerAnimInfoManager"; }

private:
    void BuildTimeMap();
    std::map<int, float> _animToTimeMap;
    std::map<int, std::shared_ptr<CardAnimationClip>> _clipByNumber;
    bool _registered = false;
};

} // namespace korvane

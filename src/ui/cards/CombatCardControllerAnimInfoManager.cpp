/*
 * Loads the card animation clips and answers, by animation number, which clip plays and how long
 * it lasts. Awake takes the clips assigned in the scene or else reads the clip file, and both ways
 * end in BuildTimeMap, which fills the two maps behind GetLength and Clip. Whoever changes
 * usedAnimations afterwards must have the maps built again, since the lookups read only the maps.
 */
#include "ui/cards/CombatCardControllerAnimInfoManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/FileText.h"
#include "core/Paths.h"
#include "rules/InstanceCard.h"
#include "ui/cards/CardAnimationClip.h"

namespace korvane {

void CombatCardControllerAnimInfoManager::Awake() {
    _registered = RegisterSingle(this, "CombatCardControllerAnimInfoManager");
    // An instance that was not registered loads nothing, and OnDestroy leaves the registration
    // alone for it.
    if (!_registered) return;
    if (usedAnimations.empty()) {
        const std::string path = (std::filesystem::path(Paths::AssetsDir()) / kClipFile).string();
        if (auto text = ReadFileText(path)) {
            LoadClips(*text, kClipFile);
            // LoadClips has already built the maps. The call at the end serves clips assigned in
            // the scene and the case of a missing file, where the maps stay empty.
            return;
        }
        Utility::DebugWarning("CardAnimation",
                              "no card animation clips at " + path + "; card animations last 1 s and do not move");
    }
    BuildTimeMap();
}

void CombatCardControllerAnimInfoManager::OnDestroy() {
    if (_registered) UnregisterSingle(this, "CombatCardControllerAnimInfoManager");
}

void CombatCardControllerAnimInfoManager::LoadClips(const std::string& jsonText, const std::string& origin) {
    auto clips = CardAnimationClip::ParseLibrary(jsonText, origin);
    usedAnimations.clear();
    // Walks the enum rather than the file, so each animation without a clip is reported. A file
    // holding only "KorvaneHit" and "Spin" stores the first under 11, warns of the other enum
    // names, and the loop below warns of "Spin".
    for (const auto& e : EnumTraits<eCombatCardAnimation>::Entries()) {
        auto it = clips.find(std::string(e.name));
        if (it == clips.end()) {
            Utility::DebugWarning("CardAnimation", origin + " has no clip for " + std::string(e.name) + "; it lasts 1 s");
            continue;
        }
        usedAnimations.emplace_back(e.value, it->second);
    }
    for (const auto& [name, clip] : clips)
        if (!EnumFromName<eCombatCardAnimation>(name))
            Utility::DebugWarning("CardAnimation", origin + ": the clip \"" + name + "\" is no card animation");
    BuildTimeMap();
}

void CombatCardControllerAnimInfoManager::BuildTimeMap() {
    _animToTimeMap.clear();
    _clipByNumber.clear();
    for (const auto& [anim, clip] : usedAnimations) {
        // An entry without a clip gets no place in either map, so GetLength gives 1 s and Clip
        // gives null for it. If a number occurs twice, the later entry wins.
        if (!clip) continue;
        _animToTimeMap[int(anim)] = clip->duration;
        _clipByNumber[int(anim)] = clip;
    }
}

float CombatCardControllerAnimInfoManager::GetLength(int animID) const {
    auto it = _animToTimeMap.find(animID);
    return it == _animToTimeMap.end() ? 1.0f : it->second;
}

// The pointer is borrowed from the map. Do not keep it across LoadClips, which drops the map's
// hold on the old clips.
const CardAnimationClip* CombatCardControllerAnimInfoManager::Clip(int animID) const {
    auto it = _clipByNumber.find(animID);
    return it == _clipByNumber.end() ? nullptr : it->second.get();
}

// A null card and the suits without a gloat of their own get the general one, so the result is
// always a playable number: 17 for Tank, 18 for Ranged, otherwise 16.
eCombatCardAnimation CombatCardControllerAnimInfoManager::FallbackAnimationBySuit(const InstanceCard* card) {
    if (card && card->suit() == Suit::Tank) return eCombatCardAnimation::MissingGloatFallback_Korvane_Tank;
    if (card && card->suit() == Suit::Ranged) return eCombatCardAnimation::MissingGloatFallback_Korvane_Air;
    return eCombatCardAnimation::MissingGloatFallback_Korvane;
}

} // namespace korvane

#pragma once
#include <memory>

namespace korvane {

class CardPack;
class InstanceMission;

// The debrief screen's collect button, as a rule: a won mission's reward pack joins the
// pending packs (the reveal screen opens it); a lost one gives nothing.
class DebriefRewards {
public:
    // Given when the mission's reward recipe gives no pack (an empty or unknown key).
    static constexpr const char* kFallbackRewardPackKey = "threeMixed";

    // The pending reward pack of a won mission; null for a mission that was not won, or when
    // not even the fallback recipe gives a pack.
    static std::shared_ptr<CardPack> CollectRewardPack(const InstanceMission& mission);
};

} // namespace korvane

/*
 * Stateless helpers for the mission screens: they turn a travel time into text, gather and pick
 * tips, set a mission's picture, and ask the modal stack and the user data what a screen may do.
 */
#include "screens/mission/MissionScreenParts.h"

#include <cstdio>

#include "core/Random.h"
#include "core/Utility.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "rules/InstanceMission.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardImageManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

std::string MissionScreenParts::TravelClock(TimeSpan travelTime) {
    if (travelTime.ticks <= 0) return Strings::Get("offers.time.none");
    // Fractions of a second are dropped, so half a second reads 00:00:00 and not the text for no
    // time.
    const int64_t totalSeconds = travelTime.ticks / kTicksPerSecond;
    char buf[48];
    // Hours do not wrap at a day: 90000 seconds give 25 hours, then 1500 % 60 = 0 minutes and 0
    // seconds.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(totalSeconds / 3600),
                  static_cast<long long>(totalSeconds / 60 % 60), static_cast<long long>(totalSeconds % 60));
    return buf;
}

std::vector<std::string> MissionScreenParts::TipStrings() {
    std::vector<std::string> tips;
    // Tips are numbered from 0 without gaps; the first missing number ends the list, so a tip
    // after a gap is not read.
    for (int i = 0; Strings::Has("offers.tip." + std::to_string(i)); ++i)
        tips.push_back(Strings::Get("offers.tip." + std::to_string(i)));
    return tips;
}

std::string MissionScreenParts::PickTip(const std::vector<std::string>& tips) {
    if (tips.empty()) return {};
    return tips[size_t(Random::PresentationRange(0, int(tips.size())))];
}

void MissionScreenParts::ShowMissionPicture(Image* image, const InstanceMission* mission) {
    if (!image) return;
    image->sprite = CombatCardImageManager::SpriteByName(mission ? mission->missionGraphicKey() : std::string(), true);
}

bool MissionScreenParts::OnTop(const Component* body) {
    ModalManager* modals = ModalManager::Instance();
    Modal* top = modals ? modals->topModal() : nullptr;
    // The body and the modal are different components, so they are matched by the node they share.
    return top && body && top->node() == body->node();
}

bool MissionScreenParts::InFirstMissionTutorial() {
    UserData* store = UserDataManager::UserDataInstance();
    return store && store->ftue_needs_introAndFirstMissionLaunch();
}

Image* MissionScreenParts::PictureFrame(Node* parent, const std::string& name) {
    Node* frame = Kit::Panel(parent, name, PanelStyle::eInset);
    Image* picture = Kit::Picture(frame, "Picture", "");
    picture->node()->Stretch(8);
    picture->preserveAspect = false;
    Kit::Picture(frame, "Badge", "ui_mission_badge")->node()->Place({0, 0}, {10, 10}, {48, 48});
    return picture;
}

} // namespace korvane

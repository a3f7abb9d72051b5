#include "screens/mission/Modal_NewMission_PrereqFailure.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/InstanceMission.h"
#include "rules/LaunchPrerequisites.h"
#include "screens/mission/MissionScreenParts.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_NewMission_PrereqFailure::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eNewMission_PrereqFailure, Strings::Get("offers.refusal.header"),
                                  {640, 920});
    Node* body = parts.body;
    Image* picture = MissionScreenParts::PictureFrame(body, "MissionPicture");
    picture->node()->parent()->Place({0.5f, 0}, {0, 0}, {584, 300});
    picture->color = Color{150, 150, 160, 255}; // the light goes out of a mission that cannot leave

    Label* reason = Kit::Text(body, "ShortFailureReason", TextClass::eTitle);
    reason->node()->Place({0.5f, 0}, {0, 330}, {584, 70});
    reason->SetColor(Theme::kDanger);
    Node* rule = Kit::Divider(body, "Rule");
    rule->Place({0.5f, 0}, {0, 408}, {420, 12});
    Label* details = Kit::Text(body, "LongFailureReason", TextClass::eBody);
    details->node()->Place({0.5f, 0}, {0, 436}, {560, 200});

    Button* decline = Kit::MakeButton(body, "SelectDecline", Strings::Get("offers.refusal.back"), ButtonStyle::ePrimary,
                                      "button_cancel");
    decline->node()->Place({0.5f, 1}, {0, 0}, {420, Theme::kButtonHeight});

    auto* screen = parts.root->AddComponent<Modal_NewMission_PrereqFailure>();
    screen->missionIcon = picture;
    screen->shortFailureReasonText = reason;
    screen->longFailureReasonText = details;
    decline->onClick.Add(screen, [screen] { screen->SelectDecline(); });
    return parts.frame;
}

void Modal_NewMission_PrereqFailure::RefreshOnEachEntry() {
    auto mission = GetPassedInData<InstanceMission>();
    Label* shortText = shortFailureReasonText.get();
    Label* longText = longFailureReasonText.get();
    if (!mission) {
        if (shortText) shortText->SetText(Strings::Get("offers.refusal.missing"));
        if (longText) longText->SetText("");
        return;
    }
    const auto check = LaunchPrerequisites::ForMission(*mission);
    std::string title, text;
    switch (check.shortage) {
    case LaunchPrerequisites::eShortage::eSupplies:
        title = Strings::Get("offers.refusal.supplies");
        text = Strings::Format("offers.refusal.supplies.long", {std::to_string(check.shortBy)});
        break;
    case LaunchPrerequisites::eShortage::ePersonnel:
        title = Strings::Get("offers.refusal.personnel");
        text = Strings::Format("offers.refusal.personnel.long", {std::to_string(check.shortBy)});
        break;
    case LaunchPrerequisites::eShortage::eNone:
        // Met again meanwhile (supplies came in behind the screen): nothing is short.
        title = Strings::Get("offers.refusal.missing");
        break;
    }
    if (shortText) shortText->SetText(title);
    if (longText) longText->SetText(text);
    MissionScreenParts::ShowMissionPicture(missionIcon.get(), mission.get());
}

void Modal_NewMission_PrereqFailure::SelectDecline() {
    if (!MissionScreenParts::OnTop(this)) return;
    if (auto* modals = ModalManager::Instance()) modals->PopAllModals();
}

} // namespace korvane

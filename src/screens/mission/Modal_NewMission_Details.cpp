#include "screens/mission/Modal_NewMission_Details.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/InstanceMission.h"
#include "rules/LaunchPrerequisites.h"
#include "screens/mission/MissionScreenParts.h"
#include "state/Player.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_NewMission_Details::Build(Node* modalLayer) {
    auto parts =
        Kit::ModalScreen(modalLayer, eModals::eNewMission_Details, Strings::Get("offers.details.header"), {660, 1130});
    Node* body = parts.body;

    Image* picture = MissionScreenParts::PictureFrame(body, "MissionPicture");
    picture->node()->parent()->Place({0.5f, 0}, {0, 0}, {604, 320});

    Label* title = Kit::Text(body, "Title", TextClass::eHeader);
    title->node()->Place({0.5f, 0}, {0, 336}, {604, 60});
    title->SetColor(Theme::kBone);

    Label* story = Kit::Text(body, "Description", TextClass::eBody);
    story->node()->Place({0.5f, 0}, {0, 404}, {588, 240});
    story->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eTop);

    // What the launch takes: the supplies (spent at launch) against those in camp.
    Node* box = Kit::Panel(body, "Requirements", PanelStyle::eInset);
    box->Place({0.5f, 0}, {0, 662}, {604, 124});
    Kit::Picture(box, "SuppliesIcon", "icon_supplies")->node()->Place({0, 0.5f}, {24, 0}, {72, 72});
    Label* caption = Kit::Text(box, "Caption", TextClass::eSubheader, Strings::Get("offers.details.supplies"));
    caption->node()->Place({0, 0}, {112, 18}, {260, 46});
    caption->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    Label* note = Kit::Text(box, "Note", TextClass::eCaption, Strings::Get("offers.details.supplies.note"));
    note->node()->Place({0, 0}, {112, 64}, {260, 40});
    note->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    Label* need = Kit::Text(box, "SupplyRequirements", TextClass::eNumber);
    need->node()->Place({1, 0.5f}, {-24, 0}, {220, 80});
    need->SetAlignment(Label::HAlign::eRight, Label::VAlign::eMiddle);

    Label* team = Kit::Text(body, "TeamSize", TextClass::eCaption);
    team->node()->Place({0.5f, 0}, {0, 800}, {604, 40});

    Node* row = Kit::ButtonRow(body);
    Button* decline =
        Kit::MakeButton(row, "SelectDecline", Strings::Get("common.decline"), ButtonStyle::eSecondary, "button_cancel");
    decline->node()->size.x = 280;
    Button* accept =
        Kit::MakeButton(row, "SelectAccept", Strings::Get("common.accept"), ButtonStyle::ePrimary, "button_accept");
    accept->node()->size.x = 280;

    auto* screen = parts.root->AddComponent<Modal_NewMission_Details>();
    screen->missionIcon = picture;
    screen->shortMissionDescriptionText = title;
    screen->longMissionDescriptionText = story;
    screen->supplyRequirementsText = need;
    screen->requirementsBox = box;
    screen->teamSizeText = team;
    decline->onClick.Add(screen, [screen] { screen->SelectDecline(); });
    accept->onClick.Add(screen, [screen] { screen->SelectAccept(); });
    return parts.frame;
}

void Modal_NewMission_Details::RefreshOnEachEntry() {
    auto mission = GetPassedInData<InstanceMission>();
    if (Label* l = shortMissionDescriptionText.get()) Kit::SetPlainText(l, mission ? mission->title() : "");
    if (Label* l = longMissionDescriptionText.get()) Kit::SetPlainText(l, mission ? mission->longDescription() : "");
    const int required = mission ? mission->requiredSupplies() : 0;
    if (Node* box = requirementsBox.get()) box->SetActive(required != 0);
    if (Label* l = supplyRequirementsText.get(); l && required != 0) {
        const int64_t supplies = Player::Current().supplies();
        l->SetText(
            Strings::Format("offers.details.supplies.have", {std::to_string(supplies), std::to_string(required)}));
        l->SetColor(supplies < required ? Theme::kDanger : Theme::kGood);
    }
    if (Label* l = teamSizeText.get())
        l->SetText(mission
                       ? Strings::Format("offers.details.team", {std::to_string(mission->requiredTroopsOnMission())})
                       : "");
    MissionScreenParts::ShowMissionPicture(missionIcon.get(), mission.get());
}

void Modal_NewMission_Details::SelectDecline() {
    if (!MissionScreenParts::OnTop(this)) return;
    // The first mission is not to be turned down: the tutorial says why, and the screen stays.
    if (MissionScreenParts::InFirstMissionTutorial()) {
        FTUEHooks::ShowFTUE(eFTUEOverlays::eMissionDetails1);
        return;
    }
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

void Modal_NewMission_Details::SelectAccept() {
    auto mission = GetPassedInData<InstanceMission>();
    auto* modals = ModalManager::Instance();
    if (!mission || !modals || !MissionScreenParts::OnTop(this)) return;
    FTUEHooks::HideFTUE();
    // The record may have gone stale behind the screen (launched, expired): nothing to staff.
    if (mission->missionState() != MissionState::eOffered) {
        modals->PopModal();
        return;
    }
    const auto check = LaunchPrerequisites::ForMission(*mission);
    const eModals next = check.shortage == LaunchPrerequisites::eShortage::eNone ? eModals::eNewMission_TeamSelection
                                                                                 : eModals::eNewMission_PrereqFailure;
    modals->PushModalWithRecord(next, mission);
}

} // namespace korvane

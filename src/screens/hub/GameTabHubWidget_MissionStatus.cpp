/*
 * Shows one mission's progress and acts on a tap according to its state. The widget keeps only the
 * mission's UID and looks the mission up afresh in Refresh and on each tap, so both work from the
 * current state. Refresh picks between the ready text and the countdown, which share one plate.
 * InfoAreaSelected leads to the debrief or the combat, while a tap on the name area is only
 * logged. Build makes the nodes and wires them to these methods.
 */
#include "screens/hub/GameTabHubWidget_MissionStatus.h"

#include "content/MissionDB.h"
#include "core/Utility_Timers.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/InstanceMission.h"
#include "rules/TutorialProgress.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/FTUEHooks.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardImageManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/PulseOnTrigger.h"
#include "ui/widgets/TimeSpanDisplay.h"

namespace korvane {

Utility::ConditionalDebug GameTabHubWidget_MissionStatus::DEBUG_MISSION_STATUS_WIDGET{false, "MissionStatusWidget"};

void GameTabHubWidget_MissionStatus::ConnectMission(const std::shared_ptr<InstanceMission>& mission) {
    // A null mission stores the invalid UID, which makes Refresh return early; the labels and the
    // picture then keep what they last showed.
    missionUID = mission ? mission->key() : Utility::kINVALID_UID;
    // The picture is set only here, not in Refresh, so the sprite is not looked up every frame.
    if (mission)
        if (Image* i = missionIcon.get())
            i->sprite = CombatCardImageManager::SpriteByName(mission->missionGraphicKey(), true);
    Refresh();
}

void GameTabHubWidget_MissionStatus::ConnectMission(const Guid& uid) { ConnectMission(MissionDB::GetInstanceMission(uid)); }

void GameTabHubWidget_MissionStatus::Refresh() {
    // Update and OnEnable can call this before a mission is connected, so having none is a normal
    // case.
    if (missionUID == Utility::kINVALID_UID) return;
    auto mission = MissionDB::GetInstanceMission(missionUID);
    if (!mission) return;
    if (Label* l = missionNameText.get()) l->SetText(mission->title());
    const MissionState state = mission->missionState();
    Label* phase = missionNonTimePhaseText.get();
    TimeSpanDisplay* time = missionTimePhaseText.get();
    auto showTime = [&](bool on) {
        // Refresh runs every frame, so the node is switched only when its state really changes.
        if (time && time->node()->activeSelf() != on) time->node()->SetActive(on);
    };
    // A mission resolved but not yet debriefed (the game closed in between) is ready too:
    // its debrief is still due.
    if (state == MissionState::eReadyForAction || state == MissionState::eReadyForDebrief) {
        if (phase) phase->SetText(Strings::Get("hub.mission.ready"));
        showTime(false);
        // The trigger is set again on every Refresh while the mission is ready, not just once on
        // arrival.
        if (Animator* a = highlightController.get()) a->SetTrigger(kReadyTrigger);
        if (Label* c = phaseCaption.get()) c->SetText(Strings::Get("hub.mission.ready_caption"));
    } else if (state == MissionState::eTravelling) {
        if (phase) phase->SetText("");
        showTime(true);
        // Rounding up keeps a last part of a second from reading as zero: with 0.4 seconds left
        // the countdown still shows one.
        if (time) time->UpdateText(Utility_Timers::RoundUpToSecond(mission->travelTimeRemaining()));
        if (Label* c = phaseCaption.get()) c->SetText(Strings::Get("hub.mission.travelling_caption"));
    } else {
        // Any other state clears both texts and hides the countdown, so nothing stays behind from
        // an earlier state.
        if (phase) phase->SetText("");
        showTime(false);
        if (Label* c = phaseCaption.get()) c->SetText("");
    }
}

void GameTabHubWidget_MissionStatus::InfoAreaSelected() {
    Utility::ConditionalDebugLog(DEBUG_MISSION_STATUS_WIDGET, "InfoAreaSelected");
    auto mission = MissionDB::GetInstanceMission(missionUID);
    if (!mission) return;
    ModalManager* modals = ModalManager::Instance();
    if (!modals) return;
    const MissionState state = mission->missionState();
    if (state == MissionState::eReadyForDebrief) {
        // Checked before the tutorial is told or its overlay hidden, so without a debrief screen
        // the tap changes nothing and can be repeated.
        if (!modals->ModalFor(eModals::eMission_Debrief)) return;
        // A debrief the game was closed before: its fight is over, and so is the tutorial's
        // first combat if this was it.
        if (UserData* store = UserDataManager::UserDataInstance()) TutorialProgress::DebriefOpenedFromTheHub(*store, *mission);
        FTUEHooks::HideFTUE(eFTUEOverlays::eMainBase3);
        modals->PushModalWithRecord(eModals::eMission_Debrief, mission);
        return;
    }
    // A team still travelling stops here, so tapping the countdown does nothing.
    if (state != MissionState::eReadyForAction) return;
    if (mission->ashgridCount() <= 0) {
        // The resolution is recorded only when the debrief can show it; otherwise the
        // mission would wait for a debrief that never comes.
        if (!modals->ModalFor(eModals::eMission_Debrief)) {
            Utility::DebugWarning("MissionStatusWidget", "no debrief screen: " + mission->title() + " waits");
            return;
        }
        // The mission is resolved before the push, so the debrief receives one whose outcome is
        // already recorded.
        mission->UpdateForNoCombat();
        modals->PushModalWithRecord(eModals::eMission_Debrief, mission);
    } else {
        // The combat path records nothing here; the mission goes to the combat screen as it is.
        modals->PushModalWithRecord(eModals::eMissionCombat, mission);
        FTUEHooks::HideFTUE();
    }
}

void GameTabHubWidget_MissionStatus::NameAreaSelected() {
    Utility::ConditionalDebugLog(DEBUG_MISSION_STATUS_WIDGET, "NameAreaSelected");
}

GameTabHubWidget* GameTabHubWidget_MissionStatus::Build(Node* parent) {
    Node* root = parent->CreateChild("MissionStatus", false);
    root->Stretch();
    auto* w = root->AddComponent<GameTabHubWidget_MissionStatus>();
    // The click handlers keep this Ref and test it on each tap instead of holding a raw pointer.
    Ref<GameTabHubWidget_MissionStatus> self = w;

    auto* animator = root->AddComponent<Animator>();
    w->highlightController = animator;

    Node* card = Kit::Panel(root, "Panel", PanelStyle::eCard);
    card->Stretch();

    // Left: the name area (picture and title).
    Button* nameArea = Kit::TouchArea(card, "NameAreaSelected", "");
    // Whole pixels on both sides of the split, so the panels' seams fall on pixel edges.
    constexpr float kInfoWidth = 296.0f;
    nameArea->node()->SetAnchors({0, 0}, {1, 1});
    nameArea->node()->pivot = {0, 0.5f};
    // Stretched over the card but 296 narrower and held at the left, it ends where the info area
    // begins: a card 1000 wide splits into 704 and 296.
    nameArea->node()->size = {-kInfoWidth, 0};
    nameArea->onClick.Add(self.get(), [self] {
        if (auto* s = self.get()) s->NameAreaSelected();
    });
    Node* frame = Kit::Panel(nameArea->node(), "PictureFrame", PanelStyle::eInset);
    frame->SetAnchors({0, 0.12f}, {0, 0.88f});
    frame->pivot = {0, 0.5f};
    frame->anchoredPosition = {14, 0};
    frame->size = {150, 0};
    Image* picture = Kit::Picture(frame, "Picture", "");
    picture->preserveAspect = false;
    picture->node()->Stretch(5);
    w->missionIcon = picture;
    Label* name = Kit::Text(nameArea->node(), "Name", TextClass::eSubheader);
    name->node()->SetAnchors({0, 0.1f}, {1, 0.6f});
    // The right edge stands 8 inside the area, so the left edge falls at 186 - 8 = 178, which is
    // 14 past the picture frame's end at 14 + 150 = 164. The caption uses the same numbers to line
    // up with the name.
    name->node()->size = {-186, 0};
    name->node()->pivot = {1, 0.5f};
    name->node()->anchoredPosition = {-8, 0};
    name->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    name->SetColor(Theme::kBone);
    w->missionNameText = name;
    Label* caption = Kit::Text(nameArea->node(), "Caption", TextClass::eCaption);
    caption->node()->SetAnchors({0, 0.58f}, {1, 0.9f});
    caption->node()->size = {-186, 0};
    caption->node()->pivot = {1, 0.5f};
    caption->node()->anchoredPosition = {-8, 0};
    caption->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    w->phaseCaption = caption;

    // Right: the info area, the countdown or "READY", on an inset plate.
    Button* infoArea = Kit::TouchArea(card, "InfoAreaSelected", "");
    infoArea->node()->SetAnchors({1, 0}, {1, 1});
    infoArea->node()->pivot = {1, 0.5f};
    infoArea->node()->size = {kInfoWidth, 0};
    infoArea->onClick.Add(self.get(), [self] {
        if (auto* s = self.get()) s->InfoAreaSelected();
    });
    Node* plate = Kit::Panel(infoArea->node(), "Plate", PanelStyle::eInset);
    plate->Stretch(16);
    // The plate, glow and halo are decoration and are kept out of hit testing, leaving taps to the
    // info area they cover.
    plate->GetComponent<Image>()->raycastTarget = false;
    // The highlight breathes behind "READY" while the team waits to be brought in.
    Node* glow = plate->CreateChild("ReadyGlow");
    // The negative margin lets the glow reach 10 beyond the plate; the plate is inset by 16, so
    // the glow still ends 6 inside the info area.
    glow->Stretch(-10);
    glow->AddComponent<Image>()->SetSpriteByName("ui_ready_glow");
    glow->GetComponent<Image>()->raycastTarget = false;
    Node* halo = glow->CreateChild("Halo");
    halo->Stretch(4);
    halo->AddComponent<Image>()->SetSpriteByName("ui_glow");
    halo->GetComponent<Image>()->raycastTarget = false;
    auto* pulse = root->AddComponent<PulseOnTrigger>();
    // The pulse listens to the same animator and trigger name that Refresh uses, and that is their
    // only link: change one side and the glow no longer follows the ready state.
    pulse->controller = animator;
    pulse->triggerName = kReadyTrigger;
    pulse->lowAlpha = 0.6f;
    pulse->highlight = glow->AddComponent<CanvasGroup>();
    Label* phase = Kit::Text(plate, "Phase", TextClass::eHeader);
    phase->node()->Stretch(8);
    phase->SetColor(Theme::kEmber);
    w->missionNonTimePhaseText = phase;
    // The countdown lies over the same plate as the phase label, which is why Refresh blanks the
    // label whenever it shows the time.
    Node* timeArea = plate->CreateChild("TimeArea");
    timeArea->Stretch(10);
    w->missionTimePhaseText = TimeSpanDisplay::Build(timeArea, "Countdown");
    // Switched on last, when every part that Refresh and the pulse use is in place.
    root->SetActive(true);
    return w;
}

} // namespace korvane

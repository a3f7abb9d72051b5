/*
 * Presents an offered mission as a card and opens its details when tapped. Build creates the
 * layout with empty values, and ConnectMission then fills it and hides whatever the mission does
 * not need. Only the mission's key is kept, so a tap looks the mission up again and checks its
 * state. The labels are filled once, at connection, and do not follow later changes.
 */
#include "screens/hub/GameTabHubWidget_StartIndividualMission.h"

#include "content/MissionDB.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/InstanceMission.h"
#include "ui/FTUEHooks.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardImageManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/TimeSpanText.h"

namespace korvane {

namespace {
// Accepts an unset label, so callers need not test each one.
void Shown(const Ref<Label>& l, bool on) {
    if (Label* p = l.get()) p->node()->SetActive(on);
}
} // namespace

void GameTabHubWidget_StartIndividualMission::ConnectMission(const std::shared_ptr<InstanceMission>& mission) {
    // A null mission leaves the widget as it was, including the key of a mission connected
    // earlier.
    if (!mission) return;
    connectedMissionKey = mission->key();
    if (Label* l = missionNameText.get()) l->SetText(mission->title());
    const TimeSpan travel = mission->baseTravelTime();
    // A travel time of zero or less counts as none: the value and its caption are both hidden, so
    // no bare "0" appears.
    const bool timed = travel.ticks > 0;
    if (timed)
        if (Label* l = missionTimeText.get()) l->SetText(TimeSpanText::Short(travel));
    Shown(missionTimeText, timed);
    Shown(etaText, timed);
    const int supplies = mission->requiredSupplies();
    if (supplies > 0)
        if (Label* l = missionSuppliesText.get()) l->SetText(std::to_string(supplies));
    // The number, caption and icon go by the same test, so they show or hide together; with zero
    // supplies the whole line is blank.
    Shown(missionSuppliesText, supplies > 0);
    Shown(needsText, supplies > 0);
    if (Image* i = suppliesIcon.get()) i->node()->SetActive(supplies > 0);
    if (Image* i = missionIcon.get()) i->sprite = CombatCardImageManager::SpriteByName(mission->missionGraphicKey(), true);
}

void GameTabHubWidget_StartIndividualMission::StartMissionRequested() {
    auto mission = MissionDB::GetInstanceMission(connectedMissionKey);
    // The card may outlast the offer, for the state can change after the list was built; such a
    // tap does nothing and leaves the tutorial overlay up.
    if (!mission || mission->missionState() != MissionState::eOffered) return;
    FTUEHooks::HideFTUE(eFTUEOverlays::eMainBase2);
    if (ModalManager* modals = ModalManager::Instance())
        modals->PushModalWithRecord(eModals::eNewMission_Details, mission);
}

GameTabHubWidget* GameTabHubWidget_StartIndividualMission::Build(Node* parent) {
    Node* root = parent->CreateChild("StartIndividualMission", false);
    root->Stretch();
    auto* w = root->AddComponent<GameTabHubWidget_StartIndividualMission>();
    Button* tap = Kit::TouchArea(root, "StartMissionRequested", "button_general");
    // The card hangs under the touch area, so picture and text all belong to one tap target.
    Node* card = Kit::Panel(tap->node(), "Panel", PanelStyle::eCard);
    card->Stretch();
    Ref<GameTabHubWidget_StartIndividualMission> self = w;
    tap->onClick.Add(self.get(), [self] {
        if (auto* s = self.get()) s->StartMissionRequested();
    });

    // The picture on the left, in its frame.
    Node* frame = Kit::Panel(card, "PictureFrame", PanelStyle::eInset);
    frame->SetAnchors({0, 0}, {0.46f, 1});
    // Taking 24 off the size and moving the left edge in by 12 leaves a margin of 12 on both
    // sides: on a card 1000 wide the frame runs from 12 to 448, short of the split at 460.
    frame->size = {-24, -24};
    frame->anchoredPosition = {12, 0};
    frame->pivot = {0, 0.5f};
    Image* picture = Kit::Picture(frame, "Picture", "");
    picture->node()->Stretch(6);
    picture->preserveAspect = false;
    w->missionIcon = picture;
    Kit::Picture(frame, "Badge", "ui_mission_badge")->node()->Place({0, 0}, {6, 6}, {44, 44});

    // The title, then the travel time and the supplies on two lines.
    Node* text = card->CreateChild("Text");
    text->SetAnchors({0.46f, 0}, {1, 1});
    text->size = {-34, -28};
    text->anchoredPosition = {4, 0};
    Label* name = Kit::Text(text, "Name", TextClass::eSubheader);
    name->node()->SetAnchors({0, 0}, {1, 0.42f});
    name->node()->size = {0, 0};
    name->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    name->SetColor(Theme::kBone);
    w->missionNameText = name;

    // Rows have fixed shares of the height, measured from the top: the title ends at 0.42, the
    // time takes 0.44 to 0.70 and the supplies 0.70 to 0.96. Hiding one line therefore does not
    // move the other.
    auto row = [&](const char* rowName, float y0, float y1) {
        Node* r = text->CreateChild(rowName);
        r->SetAnchors({0, y0}, {1, y1});
        r->size = {0, 0};
        return r;
    };
    Node* timeRow = row("TimeRow", 0.44f, 0.70f);
    Label* eta = Kit::Text(timeRow, "ETA", TextClass::eCaption, Strings::Get("hub.mission.eta"));
    eta->node()->SetAnchors({0, 0}, {0.32f, 1});
    eta->node()->size = {0, 0};
    eta->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    w->etaText = eta;
    Label* time = Kit::Text(timeRow, "Time", TextClass::eBody);
    // Captions end and values begin at 0.32 in both rows, which keeps the two lines in columns.
    time->node()->SetAnchors({0.32f, 0}, {1, 1});
    time->node()->size = {0, 0};
    time->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    w->missionTimeText = time;

    Node* needsRow = row("SuppliesRow", 0.70f, 0.96f);
    Label* needs = Kit::Text(needsRow, "Needs", TextClass::eCaption, Strings::Get("hub.mission.needs"));
    needs->node()->SetAnchors({0, 0}, {0.32f, 1});
    needs->node()->size = {0, 0};
    needs->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    w->needsText = needs;
    Image* icon = Kit::Picture(needsRow, "SuppliesIcon", "icon_supplies");
    // Both horizontal anchors are the same, so the width is the fixed 34 below, while the height
    // follows the row.
    icon->node()->SetAnchors({0.32f, 0.1f}, {0.32f, 0.9f});
    icon->node()->size = {34, 0};
    icon->node()->pivot = {0, 0.5f};
    w->suppliesIcon = icon;
    Label* supplies = Kit::Text(needsRow, "Supplies", TextClass::eBody);
    supplies->node()->SetAnchors({0.32f, 0}, {1, 1});
    // Held at the right and 42 narrower, the number starts 42 past the column line: 34 for the
    // icon and 8 of space.
    supplies->node()->size = {-42, 0};
    supplies->node()->pivot = {1, 0.5f};
    supplies->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    w->missionSuppliesText = supplies;

    Kit::Picture(card, "Chevron", "ui_chevron")->node()->Place({1, 0.5f}, {-10, 0}, {28, 44});
    // The root is switched on only after all fields are set, so the widget does not become active
    // half built.
    root->SetActive(true);
    return w;
}

} // namespace korvane

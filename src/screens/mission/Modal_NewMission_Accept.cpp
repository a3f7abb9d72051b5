/*
 * Builds the launch confirmation screen once and refills it from the passed-in mission on each
 * entry. Build lays out fixed panels and empty card zones and stores references to them;
 * RefreshOnEachEntry then writes the texts and creates the card views inside those zones. The
 * views last for one visit, and CleanupCards destroys them both when the screen closes and before
 * a refill. The three buttons share the _launched flag: once SelectAccept sets it, further taps on
 * any of them are ignored until the next entry resets it.
 */
#include "screens/mission/Modal_NewMission_Accept.h"

#include "content/MissionDB.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/LaunchPrerequisites.h"
#include "screens/mission/MissionScreenParts.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

namespace {
// A caption over a value, side by side in a strip.
Label* Figure(Node* parent, const std::string& name, const std::string& caption, float x, float width) {
    Node* n = parent->CreateChild(name);
    n->SetAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge, x is where the strip begins, and the stretched anchors take
    // the height from the parent.
    n->pivot = {0, 0.5f};
    n->anchoredPosition = {x, 0};
    n->size = {width, 0};
    Label* c = Kit::Text(n, "Caption", TextClass::eCaption, caption);
    c->node()->SetAnchors({0, 0}, {1, 0.4f});
    c->node()->size = {0, 0};
    Label* v = Kit::Text(n, "Value", TextClass::eNumber);
    v->node()->SetAnchors({0, 0.38f}, {1, 1});
    v->node()->size = {0, 0};
    // Only the value label is handed back, since the caption keeps the text given here.
    return v;
}

// A card's place in a row of five, framed so an empty one still shows where a card goes.
Node* CardZone(Node* row, const std::string& name, int i, float width, float height) {
    // The space left by five cards is split into four gaps, so the row must have its size before
    // this runs. In a 664 wide row, troops 126 wide leave 34, a gap of 8.5, and the fifth starts
    // at 538 and ends exactly at 664.
    const float gap = (row->RectSize().x - 5 * width) / 4;
    Node* slot = Kit::Panel(row, name + std::to_string(i + 1), PanelStyle::eInset);
    slot->Place({0, 0}, {float(i) * (width + gap), 0}, {width, height});
    slot->GetComponent<Image>()->raycastTarget = false;
    Node* zone = slot->CreateChild("Card");
    zone->Stretch(3);
    // The inner node is returned, not the framed slot, so destroying a card view leaves the frame
    // standing.
    return zone;
}
} // namespace

Modal* Modal_NewMission_Accept::Build(Node* modalLayer) {
    auto parts =
        Kit::ModalScreen(modalLayer, eModals::eNewMission_Accept, Strings::Get("offers.accept.header"), {}, true);
    Node* body = parts.body;
    auto* screen = parts.root->AddComponent<Modal_NewMission_Accept>();

    Image* picture = MissionScreenParts::PictureFrame(body, "MissionPicture");
    // The picture sits inside a frame, so it is the parent that gets placed.
    picture->node()->parent()->Place({0.5f, 0}, {0, 0}, {664, 300});
    Label* title = Kit::Plaque(picture->node()->parent(), "MissionTitle", "", TextClass::eHeader);
    title->node()->parent()->Place({0.5f, 1}, {0, -14}, {560, 64});
    title->SetColor(Theme::kBone);

    // Travel time and cost.
    Node* figures = Kit::Panel(body, "Figures", PanelStyle::eCard);
    figures->Place({0.5f, 0}, {0, 318}, {664, 120});
    Kit::Picture(figures, "TravelIcon", "offers_icon_travel")->node()->Place({0, 0.5f}, {26, 0}, {64, 64});
    // The strip ends at 350, past the middle of the 664 wide panel at 332, but the supplies icon
    // only starts at 332 + 40 = 372, so the two don't meet.
    Label* duration = Figure(figures, "Duration", Strings::Get("offers.accept.travel"), 100, 250);
    // Icon, caption and cost share one box so that a mission needing no supplies can hide them
    // with a single SetActive.
    Node* supplies = figures->CreateChild("SuppliesBox");
    supplies->SetAnchors({0.5f, 0}, {1, 1});
    supplies->size = {0, 0};
    Kit::Picture(supplies, "SuppliesIcon", "icon_supplies")->node()->Place({0, 0.5f}, {40, 0}, {64, 64});
    Label* cost = Figure(supplies, "Supplies", Strings::Get("offers.accept.cost"), 114, 180);

    // The team, troops over the tools they carry.
    Node* teamPanel = Kit::Panel(body, "TeamPanel", PanelStyle::eInset);
    // The panel runs from 452 to 866 and has to reach below the tool row, which ends at 724 + 126
    // = 850. Taller cards mean moving the panel's end and the tip at 878 too.
    teamPanel->Place({0.5f, 0}, {0, 452}, {684, 414});
    Label* teamTitle = Kit::Text(body, "TeamTitle", TextClass::eSubheader, Strings::Get("offers.accept.team"));
    teamTitle->node()->Place({0.5f, 0}, {0, 462}, {664, 40});
    Node* troops = body->CreateChild("Troops");
    troops->Place({0.5f, 0}, {0, 510}, {664, 158});
    // Zones are pushed in slot order, because the refill uses the same index for the zone and the
    // mission's team slot.
    for (int i = 0; i < kTeamSize; ++i) screen->troopZones.push_back(CardZone(troops, "Troop", i, 126, 158));
    Label* toolsTitle = Kit::Text(body, "ToolsTitle", TextClass::eCaption, Strings::Get("offers.accept.tools"));
    toolsTitle->node()->Place({0.5f, 0}, {0, 684}, {664, 34});
    Node* tools = body->CreateChild("Tools");
    tools->Place({0.5f, 0}, {0, 724}, {664, 126});
    for (int i = 0; i < kTeamSize; ++i) screen->toolZones.push_back(CardZone(tools, "Tool", i, 101, 126));

    Label* tip = Kit::Text(body, "Tip", TextClass::eCaption);
    tip->node()->Place({0.5f, 0}, {0, 878}, {600, 80});

    Node* row = Kit::ButtonRow(body);
    Button* back =
        Kit::MakeButton(row, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary, "button_cancel");
    back->node()->size.x = 200;
    Button* cancel =
        Kit::MakeButton(row, "SelectCancel", Strings::Get("common.cancel"), ButtonStyle::eDanger, "button_cancel");
    cancel->node()->size.x = 200;
    Button* launch = Kit::MakeButton(row, "SelectAccept", Strings::Get("offers.accept.launch"), ButtonStyle::ePrimary,
                                     "button_accept");
    launch->node()->size.x = 230;

    screen->missionIcon = picture;
    screen->missionTitleText = title;
    screen->durationText = duration;
    screen->suppliesText = cost;
    screen->suppliesTextBox = supplies;
    screen->tipText = tip;
    screen->tipStrings = MissionScreenParts::TipStrings();
    back->onClick.Add(screen, [screen] { screen->SelectBack(); });
    cancel->onClick.Add(screen, [screen] { screen->SelectCancel(); });
    launch->onClick.Add(screen, [screen] { screen->SelectAccept(); });
    return parts.frame;
}

void Modal_NewMission_Accept::CleanupCards() {
    // Views that are already gone are skipped, and the emptied lists make a second call harmless.
    for (auto* list : {&troopCards, &toolCards}) {
        for (auto& view : *list)
            if (CombatCardController* v = view.get()) v->node()->Destroy();
        list->clear();
    }
}

void Modal_NewMission_Accept::ActuallyDeactivate() { CleanupCards(); }

void Modal_NewMission_Accept::RefreshOnEachEntry() {
    // The screen object is reused between visits, so the flag from an earlier launch must be reset
    // or the buttons would stay dead.
    _launched = false;
    auto mission = GetPassedInData<InstanceMission>();
    if (MissionScreenParts::InFirstMissionTutorial()) FTUEHooks::ShowFTUE(eFTUEOverlays::eMissionAccept1);
    if (Label* l = tipText.get()) l->SetText(MissionScreenParts::PickTip(tipStrings));
    if (Label* l = durationText.get())
        l->SetText(MissionScreenParts::TravelClock(mission ? mission->adjustedBaseTravelTime() : TimeSpan::Zero()));
    // With no mission the cost counts as 0, which hides the supplies box, while the time shows
    // zero and the title is empty.
    const int required = mission ? mission->requiredSupplies() : 0;
    if (Node* box = suppliesTextBox.get()) box->SetActive(required > 0);
    if (Label* l = suppliesText.get()) l->SetText(std::to_string(required));
    if (Label* l = missionTitleText.get()) Kit::SetPlainText(l, mission ? mission->title() : "");
    MissionScreenParts::ShowMissionPicture(missionIcon.get(), mission.get());

    // Old views go before the early return below, so an entry without a mission shows no cards
    // from the last one.
    CleanupCards();
    auto* templates = CombatCardControllerTemplateManager::Instance();
    if (!templates || !mission) return;
    // The troop count also indexes toolZones, so both lists must keep the same length; Build fills
    // each with kTeamSize zones.
    for (int i = 0; i < int(troopZones.size()); ++i) {
        if (Node* zone = troopZones[size_t(i)].get()) {
            // The troop alone: its tool is shown beneath it.
            auto troop = mission->GetTroopBySlot(i);
            CombatCardController* view = troop ? templates->CreateNewAsChild(zone, CardType::Troop) : nullptr;
            if (view) {
                view->ConnectTroop(troop, nullptr);
                view->RequestShowFrontImmediate(true);
                // The cards are for display only here, so their own buttons are switched off.
                if (view->button) view->button->interactable = false;
                troopCards.push_back(view);
            }
        }
        if (Node* zone = toolZones[size_t(i)].get()) {
            auto tool = mission->GetToolBySlot(i);
            // Unlike an empty troop slot, which gets no view, an empty tool slot still gets one,
            // left unconnected and with its front not shown.
            CombatCardController* view = templates->CreateNewAsChild(zone, CardType::Tool);
            if (!view) continue;
            if (tool) view->ConnectTool(tool);
            view->RequestShowFrontImmediate(tool != nullptr);
            if (view->button) view->button->interactable = false;
            toolCards.push_back(view);
        }
    }
}

void Modal_NewMission_Accept::SelectAccept() {
    auto mission = GetPassedInData<InstanceMission>();
    auto* modals = ModalManager::Instance();
    // One launch per visit: a second tap while the screens close spends nothing more.
    if (!mission || !modals || _launched || !MissionScreenParts::OnTop(this)) return;
    const auto check = LaunchPrerequisites::ForMission(*mission);
    if (check.shortage != LaunchPrerequisites::eShortage::eNone) {
        // The failure screen opens on top and _launched stays false, so the player can come back
        // and try again.
        modals->PushModalWithRecord(eModals::eNewMission_PrereqFailure, mission);
        return;
    }
    // A troop or tool that has left on another mission (or fallen) since it was chosen is
    // never sent a second time: the team is chosen again.
    if (!LaunchPrerequisites::TeamReadyToLaunch(*mission)) {
        modals->PopModal();
        return;
    }
    // Set before the mission is accepted and the screens close, so a tap arriving in between finds
    // the launch already taken.
    _launched = true;
    if (UserData* store = UserDataManager::UserDataInstance()) store->setFtue_needs_introAndFirstMissionLaunch(false);
    MissionDB::AcceptMission(mission);
    modals->PopAllModals();
}

void Modal_NewMission_Accept::Leave(bool toTheHub) {
    // This test comes before the tutorial one, so a covered screen or a finished launch doesn't
    // bring the overlay up again.
    if (!MissionScreenParts::OnTop(this) || _launched) return;
    if (MissionScreenParts::InFirstMissionTutorial()) {
        FTUEHooks::ShowFTUE(eFTUEOverlays::eMissionAccept1);
        return;
    }
    auto* modals = ModalManager::Instance();
    if (!modals) return;
    // Cancel clears the whole stack, while back removes just this screen and uncovers the one
    // beneath.
    if (toTheHub) modals->PopAllModals();
    else modals->PopModal();
}

void Modal_NewMission_Accept::SelectBack() { Leave(false); }

// The mission stays on offer; what was written into it is cleared by its next selection.
void Modal_NewMission_Accept::SelectCancel() { Leave(true); }

} // namespace korvane

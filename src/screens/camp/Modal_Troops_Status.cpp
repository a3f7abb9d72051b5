/*
 * Shows the camp's troop counts and a moving roll of the fallen, and leads on to the recruitment
 * store. Build creates the counters, the plaques and the buttons once; each entry only reads the
 * counts again and refreshes the roll. Deactivation clears the roll, so its contents depend on the
 * next entry's refresh. While the first recruit is outstanding, entry and Back both show tutorial
 * overlays.
 */
#include "screens/camp/Modal_Troops_Status.h"

#include "content/CardDB.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "screens/camp/CounterCard.h"
#include "screens/camp/Modal_Troops_Widget_RIP.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/RIPCarousel.h"

namespace korvane {

namespace {
// Without user data the answer is no, so neither the overlay nor the hold on Back applies.
bool NeedsFirstTroops() {
    UserData* store = UserDataManager::UserDataInstance();
    return store && store->ftue_needs_enterFirstTroops();
}

// The three counts across the top, a third of the width each.
Label* Counter(Node* parent, const std::string& name, const char* icon, const std::string& caption, int column) {
    // The builder returns the number label, not the card, so the card to be placed is reached as
    // the label's parent.
    Label* number = CounterCard::Build(parent, name, icon, caption);
    Node* card = number->node()->parent();
    // Column 1, for example, spans from one third to two thirds of the parent's width. The
    // negative width below then takes one gap off that span, which keeps neighbouring cards apart.
    card->SetAnchors({float(column) / 3.0f, 0}, {float(column + 1) / 3.0f, 0});
    card->pivot = {0.5f, 0};
    card->size = {-Theme::kGap, 250};
    return number;
}
} // namespace

Modal* Modal_Troops_Status::Build(Node* modalLayer) {
    auto parts =
        Kit::ModalScreen(modalLayer, eModals::eTroops_Summary, Strings::Get("troops.summary.header"), {680, 1160});
    auto* body = parts.root->AddComponent<Modal_Troops_Status>();
    body->troopCountLabel = Counter(parts.body, "Total", "icon_troops", Strings::Get("troops.summary.total"), 0);
    body->atHomeLabel = Counter(parts.body, "AtHome", "icon_home", Strings::Get("troops.summary.home"), 1);
    body->onMissionLabel = Counter(parts.body, "OnMission", "icon_away", Strings::Get("troops.summary.away"), 2);

    Label* title = Kit::Text(parts.body, "FallenTitle", TextClass::eSubheader, Strings::Get("troops.summary.fallen"));
    title->node()->Place({0, 0}, {0, 276}, {624, 40});
    title->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    title->SetColor(Theme::kBrass);

    // Four plaques show at a time; the fifth waits below the edge while the roll creeps up.
    constexpr float kSlot = 100;
    Node* well = Kit::Panel(parts.body, "FallenWell", PanelStyle::eInset);
    // The extra two gaps make up for the viewport's inset at top and bottom, so 400 units remain
    // inside for four slots of 100.
    well->Place({0.5f, 0}, {0, 324}, {624, 4 * kSlot + 2 * Theme::kGap});
    Node* viewport = well->CreateChild("Roll");
    viewport->Stretch(Theme::kGap);
    auto* clip = viewport->AddComponent<ScrollView>();
    // The scroll view is here to clip the plaques; with vertical scrolling off, the player cannot
    // drag against the roll's own movement.
    clip->vertical = false;
    Node* driven = viewport->CreateChild("DrivenArea");
    driven->Stretch();
    driven->pivot = {0.5f, 0};
    auto* roll = viewport->AddComponent<RIPCarousel>();
    // The roll moves this one node and the plaques follow as its children.
    roll->drivenArea = driven;
    for (int i = 0; i < RIPCarousel::kPlaqueCount; ++i) {
        auto* plaque = Modal_Troops_Widget_RIP::Build(driven, "Plaque" + std::to_string(i + 1));
        // Anchors count in quarters of the visible height: plaque 0 covers 0 to 0.25, and index 4
        // covers 1.0 to 1.25, just past the lower edge. The height of -8 trims each slot of 100 to
        // a plaque of 92.
        plaque->node()->SetAnchors({0, float(i) / 4.0f}, {1, float(i + 1) / 4.0f});
        plaque->node()->size = {0, -8};
        roll->widgets.push_back(plaque);
    }
    body->ripCarousel = roll;
    // The note shares the well with the roll, so entry must switch it off as soon as there are
    // fallen troops to show.
    Label* none = Kit::Text(well, "NoFallen", TextClass::eBody, Strings::Get("troops.summary.nofallen"));
    none->node()->Stretch(Theme::kPad);
    none->SetColor(Theme::kMuted);
    body->noFallenNote = none->node();

    Node* buttons = Kit::ButtonRow(parts.body);
    Button* back =
        Kit::MakeButton(buttons, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary, "button_cancel");
    back->node()->size.x = 280;
    Button* recruit = Kit::MakeButton(buttons, "SelectRecruit", Strings::Get("troops.summary.recruit"),
                                      ButtonStyle::ePrimary, "button_troop");
    recruit->node()->size.x = 280;
    back->onClick.Add(body, [body] { body->SelectBack(); });
    recruit->onClick.Add(body, [body] { body->SelectRecruit(); });
    return parts.frame;
}

void Modal_Troops_Status::RefreshOnEachEntry() {
    // Troops away are not counted but derived: 12 alive with 9 at home gives 3 on a mission. This
    // holds as long as the available troops are all among the living ones. The cast to int keeps
    // the subtraction signed.
    const int alive = CardDB::MyCardsByType_alive_Count(CardType::Troop);
    const int home = int(CardDB::GetAvailableTroops().size());
    if (Label* l = troopCountLabel.get()) l->SetText(std::to_string(alive));
    if (Label* l = atHomeLabel.get()) l->SetText(std::to_string(home));
    if (Label* l = onMissionLabel.get()) l->SetText(std::to_string(alive - home));
    if (auto* roll = ripCarousel.get()) {
        // The refresh has to come first, because the note's visibility is read from the list the
        // roll displays.
        roll->RefreshRoll();
        if (Node* note = noFallenNote.get()) note->SetActive(roll->troopsDisplayed.empty());
    }
    if (NeedsFirstTroops()) FTUEHooks::ShowFTUE(eFTUEOverlays::eTroops1);
}

void Modal_Troops_Status::ActuallyDeactivate() {
    if (auto* roll = ripCarousel.get()) roll->ClearRoll();
}

// The store is pushed on top, so this screen stays beneath it on the stack.
void Modal_Troops_Status::SelectRecruit() {
    if (auto* modals = ModalManager::Instance()) modals->PushModal(eModals::eTroops_Store);
}

void Modal_Troops_Status::SelectBack() {
    // The recruitment tutorial keeps the player here until the first recruit.
    if (NeedsFirstTroops()) {
        FTUEHooks::ShowFTUE(eFTUEOverlays::eTroops2);
        return;
    }
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane

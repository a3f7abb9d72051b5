/*
 * Lets the player pick an idle replicator for a schematic and starts it. RefreshOnEachEntry clears
 * the last choice and binds the card and the row, a tap on the row goes to
 * ReplicatorSelectionMade, and SelectStart acts on what that stored in `selectedReplicator`. The
 * start button is hidden until a choice is made, and the choice is checked for being idle both
 * when made and when started. The marker, rim and start button are single nodes moved between the
 * slots by the anchor table, not one set per slot.
 */
#include "screens/camp/Modal_Replicator_Status_Sub_SchematicStart.h"

#include "audio/SoundManager.h"
#include "content/BaseCard.h"
#include "content/CardDB.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "screens/camp/Modal_Replicator_Status.h"
#include "screens/camp/Modal_Replicator_Status_ReplicatorScroll_Widget.h"
#include "screens/camp/Modal_Replicator_Status_SchematicScroll_Widget.h"
#include "screens/camp/ReplicatorImageManager.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/TimeSpanText.h"

namespace korvane {

using SD = SoundManager::eSoundDefine;

const Vec2 Modal_Replicator_Status_Sub_SchematicStart::kNeutralMarkerMin{0.45f, 0.675f};
const Vec2 Modal_Replicator_Status_Sub_SchematicStart::kNeutralMarkerMax{0.55f, 0.72f};
// Indexed by replicator slot, left to right. Each start button is 0.28 wide, and PlaceColumn takes
// the column's centre from it, so moving a button here moves its replicator and rim too.
const Modal_Replicator_Status_Sub_SchematicStart::SlotPlace Modal_Replicator_Status_Sub_SchematicStart::kSlotPlaces[3] =
    {
        {{0.12f, 0.745f}, {0.22f, 0.83f}, {0.02f, 0.86f}, {0.3f, 0.97f}},
        {{0.45f, 0.745f}, {0.55f, 0.83f}, {0.36f, 0.86f}, {0.64f, 0.97f}},
        {{0.78f, 0.745f}, {0.88f, 0.83f}, {0.7f, 0.86f}, {0.98f, 0.97f}},
};

namespace {
// With stretched anchors, `size` is added to the anchored box, so zero size and offset make the
// node fill exactly the box from `min` to `max`.
void PlaceAt(Node* n, Vec2 min, Vec2 max) {
    n->SetAnchors(min, max);
    n->size = {0, 0};
    n->anchoredPosition = {0, 0};
}

// A replicator of the row stands in its slot's column, above the marker and the start button.
void PlaceColumn(Node* n, const Modal_Replicator_Status_Sub_SchematicStart::SlotPlace& place) {
    // For the first slot the centre is (0.02 + 0.3) / 2 = 0.16, so the column runs from 0.02 to
    // 0.3, as wide as the start button below it.
    const float centre = (place.startMin.x + place.startMax.x) / 2.0f;
    PlaceAt(n, {centre - 0.14f, 0.46f}, {centre + 0.14f, 0.665f});
}

// In slot order, like kSlotPlaces.
const char* const kSelectedKeys[3] = {"replicator.start.alpha", "replicator.start.beta", "replicator.start.gamma"};
} // namespace

Modal* Modal_Replicator_Status_Sub_SchematicStart::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eReplicator_Status_Schematic_Start,
                                  Strings::Get("replicator.start.header"), {680, 1200});
    auto* body = parts.root->AddComponent<Modal_Replicator_Status_Sub_SchematicStart>();

    // The slot places are fractions of this area, above the back button.
    Node* area = parts.body->CreateChild("SelectionArea");
    area->SetAnchors({0, 0}, {1, 1});
    area->pivot = {0.5f, 0};
    // The negative height takes the back button and a gap off the full body, and the top pivot
    // makes that space fall at the bottom.
    area->size = {0, -(Theme::kButtonHeight + Theme::kGap)};

    Node* cardZone = area->CreateChild("Schematic");
    // The height follows from the widget's aspect: 280 / 0.9 is about 311.
    cardZone->Place({0.5f, 0}, {0, 0}, {280, 280 / Modal_Replicator_Status_SchematicScroll_Widget::kAspect});
    auto* card = Modal_Replicator_Status_SchematicScroll_Widget::Build(cardZone, "ZoomedInCard");
    // This card is only for looking at; the same widget in the grid is what gets tapped.
    if (Button* b = card->button.get()) b->interactable = false;
    body->zoomedInCard = card;

    Label* makes = Kit::Text(area, "Makes", TextClass::eCaption);
    PlaceAt(makes->node(), {0, 0.345f}, {1, 0.385f});
    makes->SetColor(Theme::kMuted);
    body->makesText = makes;

    Label* selected = Kit::Text(area, "Selection", TextClass::eHeader);
    PlaceAt(selected->node(), {0, 0.39f}, {1, 0.45f});
    body->selectedReplicatorText = selected;

    Node* rim = area->CreateChild("SelectionRim");
    auto* rimArt = rim->AddComponent<Image>();
    rimArt->SetSpriteByName("ui_select_rim");
    rimArt->SetSlice(40);
    // The rim lies over the chosen replicator's column, so it must let touches through to the
    // replicator.
    rimArt->raycastTarget = false;
    body->selectionRim = rim;
    for (int i = 0; i < 3; ++i) {
        Node* zone = area->CreateChild("Slot" + std::to_string(i + 1));
        PlaceColumn(zone, kSlotPlaces[i]);
        auto* w = Modal_Replicator_Status_ReplicatorScroll_Widget::Build(zone);
        // The replicator is asked for at the tap, not captured here, because the row is bound
        // again on each entry.
        w->onSelected.Add(body, [body](Modal_Replicator_Status_ReplicatorScroll_Widget* r) {
            body->ReplicatorSelectionMade(r->replicator());
        });
        body->replicatorRow.push_back(w);
    }

    Image* marker = Kit::Picture(area, "SelectedReplicator", "ui_replicator_marker");
    PlaceAt(marker->node(), kNeutralMarkerMin, kNeutralMarkerMax);
    body->selectedReplicatorImage = marker;
    // Kept because a choice replaces the marker's sprite with the replicator's picture, and the
    // next entry has to put this one back.
    body->neutralMarkerSprite = Resources::LoadSprite("ui_replicator_marker");

    Button* start =
        Kit::MakeButton(area, "SelectStart", Strings::Get("replicator.start.go"), ButtonStyle::ePrimary, "INVALID");
    // Only a first place: the button is hidden on entry and moved under the chosen slot before it
    // is shown.
    PlaceAt(start->node(), kSlotPlaces[0].startMin, kSlotPlaces[0].startMax);
    start->onClick.Add(body, [body] { body->SelectStart(); });
    body->startButton = start;

    Button* back = Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary,
                                   "button_cancel");
    back->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    back->onClick.Add(body, [body] { body->SelectBack(); });
    return parts.frame;
}

void Modal_Replicator_Status_Sub_SchematicStart::RefreshOnEachEntry() {
    // A choice belongs to one visit. Everything that showed it, from rim and marker to text and
    // start button, is put back below.
    selectedReplicator.reset();
    if (Node* rim = selectionRim.get()) rim->SetActive(false);
    if (Image* marker = selectedReplicatorImage.get()) {
        PlaceAt(marker->node(), kNeutralMarkerMin, kNeutralMarkerMax);
        marker->sprite = neutralMarkerSprite;
    }
    auto schematic = GetPassedInData<const BaseCard>();
    if (auto* card = zoomedInCard.get()) card->BindSchematic(schematic);
    if (Label* makes = makesText.get()) {
        auto tool = schematic ? CardDB::GetBaseCardShared(schematic->linkedBaseCard()) : nullptr;
        const std::string span = schematic ? TimeSpanText::Short(schematic->replicationTime()) : std::string();
        // Three cases: no tool gives an empty line, a tool with no time span to show gives the
        // "now" wording, and otherwise the line names the tool and the time.
        makes->SetText(!tool          ? ""
                       : span.empty() ? Strings::Format("replicator.start.makes.now", {tool->basename()})
                                      : Strings::Format("replicator.start.makes", {tool->basename(), span}));
    }
    // One idle replicator is enough to ask for a choice; if none is idle, the line says so
    // instead.
    bool anyIdle = false;
    for (int slot = 0; slot < ReplicatorDB::replicatorCount(); ++slot)
        if (auto r = ReplicatorDB::GetReplicatorBySlot(slot);
            r && r->replicatorState() == Replicator::ReplicatorState::eIdle)
            anyIdle = true;
    if (Label* text = selectedReplicatorText.get())
        text->SetText(Strings::Get(anyIdle ? "replicator.start.select" : "replicator.start.none"));
    if (Button* start = startButton.get()) start->node()->SetActive(false);
    // The position in the row is the slot number, so the row must stay in the order Build filled
    // it.
    for (size_t i = 0; i < replicatorRow.size(); ++i)
        if (auto* w = replicatorRow[i].get()) w->BindReplicator(int(i));
}

void Modal_Replicator_Status_Sub_SchematicStart::ReplicatorSelectionMade(
    const std::shared_ptr<Replicator>& newReplicator) {
    // A refused tap returns before anything is changed, so an earlier valid choice stays selected
    // with its start button.
    if (!newReplicator || newReplicator->replicatorState() != Replicator::ReplicatorState::eIdle) {
        SoundManager::PlaySound(SD::replicator_unavailable);
        return;
    }
    SoundManager::PlaySound(SD::replicator_available);
    const int slot = ReplicatorDB::GetReplicatorSlotByUID(newReplicator->key());
    // Slots other than 0 and 1 use the third place, which keeps the index inside the table
    // whatever the lookup returns.
    const SlotPlace& place = kSlotPlaces[slot == 0 ? 0 : slot == 1 ? 1 : 2];
    if (Label* text = selectedReplicatorText.get())
        text->SetText(Strings::Get(kSelectedKeys[slot == 0 ? 0 : slot == 1 ? 1 : 2]));
    if (Image* marker = selectedReplicatorImage.get()) {
        PlaceAt(marker->node(), place.markerMin, place.markerMax);
        marker->sprite = ReplicatorImageManager::ImageFor(newReplicator.get());
    }
    if (Node* rim = selectionRim.get()) {
        PlaceColumn(rim, place);
        // Set after PlaceColumn, which zeroes the size. It makes the rim 20 larger than the column
        // in width and height.
        rim->size = {20, 20};
        rim->SetActive(true);
    }
    selectedReplicator = newReplicator;
    if (Button* start = startButton.get()) {
        PlaceAt(start->node(), place.startMin, place.startMax);
        start->node()->SetActive(true);
    }
}

void Modal_Replicator_Status_Sub_SchematicStart::SelectStart() {
    auto schematic = GetPassedInData<const BaseCard>();
    auto* modals = ModalManager::Instance();
    // The button should only be visible with a choice made, but the choice is also empty after a
    // start, so a second tap stops here.
    if (!selectedReplicator || !schematic || !modals) return;
    // Chosen idle, but checked again: a replicator is never restarted over work in progress.
    if (selectedReplicator->replicatorState() != Replicator::ReplicatorState::eIdle) {
        SoundManager::PlaySound(SD::replicator_unavailable);
        return;
    }
    // Starting a replicator ends this first-tools step: the stored flag is cleared and the hint on
    // screen taken away.
    if (UserData* store = UserDataManager::UserDataInstance()) store->setFtue_needs_enterFirstTools(false);
    FTUEHooks::HideFTUE();
    // The tutorial listens on the replicator screen beneath.
    for (const auto& shown : modals->activeModals())
        if (Modal* m = shown.get(); m && m->myModalName() == eModals::eReplicator_Status)
            if (auto* screen = m->node()->GetComponent<Modal_Replicator_Status>()) screen->NotifyReplicatorStarted();
    SoundManager::PlaySound(SD::replicator_start);
    // Moved to a local so the member is already empty when the replicator starts and the modal
    // closes. The local keeps the replicator alive even though ActuallyDeactivate resets the
    // member.
    auto replicator = std::move(selectedReplicator);
    selectedReplicator.reset();
    replicator->StartReplication(schematic->key());
    // Popped last, after the walk over the active modals above, so the list is not changed while
    // it is being read.
    modals->PopModal();
}

void Modal_Replicator_Status_Sub_SchematicStart::SelectBack() {
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane

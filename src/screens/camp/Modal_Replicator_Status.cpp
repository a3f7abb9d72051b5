/*
 * Runs the camp's replicator screen: Build makes the fixed layout, and each entry then fills the
 * replicator row and the schematic grid. An entry keeps the replicator widgets already made but
 * destroys and rebuilds the schematic widgets, so the grid follows the cards owned at that moment.
 * Taps come back through the widgets' onSelected events and lead to a pushed modal, to a choice
 * handed to the start screen, or to collecting a finished pack. A visit flag, set on entry and
 * cleared when deactivation is requested, decides whether the music starts over.
 */
#include "screens/camp/Modal_Replicator_Status.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "audio/SoundManager.h"
#include "content/BaseCard.h"
#include "content/CardDB.h"
#include "core/Random.h"
#include "core/Utility_Platform.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/CardPack.h"
#include "rules/InstanceCard.h"
#include "rules/Replicator.h"
#include "screens/camp/Modal_Replicator_Status_ReplicatorScroll_Widget.h"
#include "screens/camp/Modal_Replicator_Status_SchematicScroll_Widget.h"
#include "screens/camp/Modal_Replicator_Status_Sub_SchematicStart.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/KineticScrollView.h"

namespace korvane {

Utility::ConditionalDebug Modal_Replicator_Status::DEBUG_REPLICATOR_SCREEN{false, "Replicator"};

namespace {
using SD = SoundManager::eSoundDefine;
using Music = SoundManager::eBGMusicStartMode;

void RequestMusic(const char* playlist, Music mode) {
    if (SoundManager* sound = SoundManager::Instance()) sound->RequestBGMusic(playlist, mode);
}

// Names compared as a reader sorts them: letters without regard to case first.
bool NameBefore(const std::string& a, const std::string& b) {
    auto lower = [](std::string s) {
        // The cast matters: tolower has undefined behaviour for negative values other than EOF,
        // and a plain char above 127 can be one.
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string la = lower(a), lb = lower(b);
    // The second comparison settles names that differ only in case, "Axe" before "axe", so two
    // different names never count as equal.
    return la != lb ? la < lb : a < b;
}
} // namespace

// A gap of horizontalFactor widths stands before each column, and LayoutFor leaves one more after
// the last. With width 200 and factor 0.1, column 0 starts at 20 and column 1 at 240. Rows step by
// the height plus spacer times rowSeparation; the spacer must be the one LayoutFor used, or the
// last row no longer ends at contentHeight.
RectF Modal_Replicator_Status::Grid::Cell(int row, int column, float horizontalFactor, float spacer) const {
    return {float(column) * width + float(column + 1) * horizontalFactor * width,
            (spacer * rowSeparation + height) * float(row), width, height};
}

// Pure arithmetic that touches no node. As an example, take 5 widgets in a 460 by 700 view, with a
// screenAspect of 1.4 or more and a widget aspect of 0.8: two per row, width 460 / 2.3 = 200,
// height 250.
Modal_Replicator_Status::Grid Modal_Replicator_Status::LayoutFor(Vec2 view, int count, float screenAspect) const {
    Grid g;
    g.perRow = screenAspect < 1.4f ? 3 : 2;
    const float hf = kMinSeperationHorizontalDistanceFactor, vf = kMinSeperationVerticalDistanceFactor,
                ef = kSchematicScrollMinEdgeDisplayFactor;
    g.width = view.x / (hf * float(g.perRow + 1) + float(g.perRow));
    g.height = g.width / std::max(0.01f, schematicWidgetAspect);
    // Rounds up so that a partly filled last row counts: (5 + 1) / 2 = 3.
    g.rows = (std::max(0, count) + g.perRow - 1) / g.perRow;
    // Finds how many rows fit besides a strip of 0.2 of a widget's height. In the example 50 + 2 *
    // 262 = 574 is below 700 and 50 + 3 * 262 = 836 is not, so fit ends at 2. The limit of 1000
    // ends the loop for a view of zero width, where the widget height is 0 and the test would hold
    // forever.
    int fit = 0;
    while (fit < 1000 && g.height * ef + float(fit + 1) * (g.height + vf * g.width) < view.y) ++fit;
    // A view too short for even one row still shows one, with no gap, instead of dividing by 0.
    g.visibleRows = std::max(1, fit);
    // Shares the height left over among the visible rows: (700 - 250 * 2.2) / 2 = 75. When at
    // least one row fits this is positive; the floor of 0 is for the single row forced into a view
    // too short for it.
    g.rowSeparation = std::max(0.0f, (view.y - g.height * (ef + float(g.visibleRows))) / float(g.visibleRows));
    // Only schematicSpacer's share of rowSeparation goes between rows, so the example gives 250 *
    // 3 + 75 * 0.06 * 2 = 759, exactly where Cell ends the third row. No gap follows the last row,
    // and no rows give a height of 0.
    g.contentHeight = g.height * float(g.rows) + g.rowSeparation * schematicSpacer * float(std::max(0, g.rows - 1));
    return g;
}

// Several copies of one schematic give one entry, because the set lets through only the first card
// with a given base key. Cards whose instance or base card is not found are skipped, so the result
// holds no null.
std::vector<std::shared_ptr<const BaseCard>> Modal_Replicator_Status::OwnedSchematics() {
    std::set<std::string> seen;
    std::vector<std::shared_ptr<const BaseCard>> out;
    for (const Guid& key : CardDB::GetMyCardsByType_Alive(CardType::Schematic)) {
        auto card = CardDB::GetInstanceCard(key);
        if (!card || !seen.insert(card->basecardkey()).second) continue;
        if (auto base = CardDB::GetBaseCardShared(card->basecardkey())) out.push_back(base);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        if (a->replicationCost() != b->replicationCost()) return a->replicationCost() < b->replicationCost();
        return NameBefore(a->basename(), b->basename());
    });
    return out;
}

// The component sits on parts.root, while the caller receives parts.frame. No replicator or
// schematic widget is made here: the two templates are only stored, and RefreshOnEachEntry calls
// them later.
Modal* Modal_Replicator_Status::Build(Node* modalLayer) {
    auto parts =
        Kit::ModalScreen(modalLayer, eModals::eReplicator_Status, Strings::Get("replicator.header"), {680, 1200});
    auto* body = parts.root->AddComponent<Modal_Replicator_Status>();

    Node* row = parts.body->CreateChild("Replicators");
    row->SetAnchors({0, 0}, {1, 0});
    row->pivot = {0.5f, 0};
    row->size = {0, 272};
    body->replicatorScrollView = row;
    for (int i = 0; i < kReplicatorSlots; ++i) {
        Node* zone = row->CreateChild("Slot" + std::to_string(i + 1));
        // Each zone takes a third of the row and gives up kGap of its width, which leaves the
        // space between neighbours. The 3.0f goes with kReplicatorSlots and has to change with it.
        zone->SetAnchors({float(i) / 3.0f, 0}, {float(i + 1) / 3.0f, 1});
        zone->size = {-Theme::kGap, 0};
        body->replicatorTemporaryZones.push_back(zone);
    }
    body->replicatorWidgetTemplate = [](Node* parent) {
        return Modal_Replicator_Status_ReplicatorScroll_Widget::Build(parent);
    };

    Label* section =
        Kit::Text(parts.body, "SchematicsTitle", TextClass::eSubheader, Strings::Get("replicator.schematics"));
    section->node()->Place({0, 0}, {0, 288}, {624, 40});
    section->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    section->SetColor(Theme::kBrass);

    // These measures hang together: the replicator row ends at 272, the title covers 288 to 328
    // and the well starts at 336. At the lower end, bottom sets aside the back button, the tip and
    // a gap for each.
    const float gridTop = 336, tipHeight = 64, bottom = Theme::kButtonHeight + Theme::kGap + tipHeight + Theme::kGap;
    Node* well = Kit::Panel(parts.body, "SchematicWell", PanelStyle::eInset);
    well->SetAnchors({0, 0}, {1, 1});
    well->pivot = {0.5f, 0};
    well->anchoredPosition = {0, gridTop};
    // The anchors already span the parent, so the negative height takes away what lies above and
    // below the well.
    well->size = {0, -(gridTop + bottom)};
    Node* view = well->CreateChild("Schematics");
    // The grid's own side margins, and the same above and below inside the well.
    view->Stretch();
    view->size = {0, -2 * Theme::kGap};
    auto* scroll = view->AddComponent<KineticScrollView>();
    scroll->vertical = true;
    scroll->content = view->CreateChild("Content");
    body->schematicScrollView = scroll;
    body->schematicWidgetTemplate = [](Node* parent) {
        return Modal_Replicator_Status_SchematicScroll_Widget::Build(parent);
    };
    // LayoutFor derives a widget's height from this, so it has to match the widget that the
    // template builds.
    body->schematicWidgetAspect = Modal_Replicator_Status_SchematicScroll_Widget::kAspect;
    Label* none = Kit::Text(well, "NoSchematics", TextClass::eBody, Strings::Get("replicator.schematics.none"));
    none->node()->Stretch(Theme::kPad);
    none->SetColor(Theme::kMuted);
    body->noSchematicsNote = none->node();

    Label* tip = Kit::Text(parts.body, "Tip", TextClass::eCaption);
    tip->node()->SetAnchors({0, 1}, {1, 1});
    tip->node()->pivot = {0.5f, 1};
    tip->node()->anchoredPosition = {0, -(Theme::kButtonHeight + Theme::kGap)};
    tip->node()->size = {-Theme::kGap, tipHeight};
    tip->SetColor(Theme::kMuted);
    body->tipText = tip;
    // Reading stops at the first missing number: with tips 1, 2 and 4, only the first two are
    // used.
    for (int i = 1; Strings::Has("replicator.tip." + std::to_string(i)); ++i)
        body->tipStrings.push_back(Strings::Get("replicator.tip." + std::to_string(i)));

    Button* back = Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::eSecondary,
                                   "button_cancel");
    back->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    back->onClick.Add(body, [body] { body->SelectBack(); });
    return parts.frame;
}

void Modal_Replicator_Status::RefreshOnEachEntry() {
    // The replicators' music starts with the visit; coming back from one of its own screens
    // leaves it playing instead of starting it over.
    RequestMusic("replicatorBackgroundAudio", _visiting ? Music::eOnlyIfDifferent : Music::eAlways);
    // Set after the music request, which needs the old value to tell a new visit from a return.
    _visiting = true;

    replicatorClones.resize(kReplicatorSlots);
    for (int slot = 0; slot < kReplicatorSlots; ++slot) {
        // A slot that still has its widget is left alone; otherwise each entry would stack another
        // one in the same zone.
        if (replicatorClones[size_t(slot)] || size_t(slot) >= replicatorTemporaryZones.size()) continue;
        Node* zone = replicatorTemporaryZones[size_t(slot)].get();
        if (!zone || !replicatorWidgetTemplate) continue;
        Modal_Replicator_Status_ReplicatorScroll_Widget* w = replicatorWidgetTemplate(zone);
        if (!w) continue;
        w->BindReplicator(slot);
        w->node()->SetActive(true);
        w->onSelected.Add(this, [this](Modal_Replicator_Status_ReplicatorScroll_Widget* r) { SelectReplicator(r); });
        replicatorClones[size_t(slot)] = w;
    }

    // Clearing comes first because LayOutSchematics overwrites the list: widgets still in it would
    // be forgotten but stay under the content.
    RemoveSchematicWidgets();
    LayOutSchematics();

    if (Label* tip = tipText.get(); tip && !tipStrings.empty())
        tip->SetText(tipStrings[size_t(Random::PresentationRange(0, int(tipStrings.size())))]);

    if (UserData* store = UserDataManager::UserDataInstance(); store && store->ftue_needs_enterFirstTools())
        FTUEHooks::ShowFTUE(eFTUEOverlays::eTools1);
}

// The view is measured now, so a later change of its size moves no cell until the next entry.
// Without a scroll view, content or template nothing is laid out.
void Modal_Replicator_Status::LayOutSchematics() {
    KineticScrollView* scroll = schematicScrollView.get();
    Node* content = scroll ? scroll->content.get() : nullptr;
    if (!content || !schematicWidgetTemplate) return;
    const auto schematics = OwnedSchematics();
    if (Node* note = noSchematicsNote.get()) note->SetActive(schematics.empty());
    const Vec2 view = scroll->node()->RectSize();
    const Grid grid = LayoutFor(view, int(schematics.size()), Utility_Platform::GetAspectRatio());
    schematicWidgetsPerRow = grid.perRow;
    content->size = {view.x, grid.contentHeight};
    schematicScrollObjectList.assign(size_t(grid.rows), {});
    for (size_t i = 0; i < schematics.size(); ++i) {
        // Fills row by row: with two per row, index 5 goes to row 2, column 1. The cell follows
        // from the index, so a widget that could not be made leaves a hole and shifts no other.
        const int r = int(i) / grid.perRow, c = int(i) % grid.perRow;
        Modal_Replicator_Status_SchematicScroll_Widget* w = schematicWidgetTemplate(content);
        if (!w) continue;
        const RectF cell = grid.Cell(r, c, kMinSeperationHorizontalDistanceFactor, schematicSpacer);
        Node* n = w->node();
        // The template stretches a widget over its parent, here the whole content. Anchors and
        // pivot at the top left let the cell's numbers serve directly as position and size.
        n->SetAnchors({0, 0}, {0, 0});
        n->pivot = {0, 0};
        n->anchoredPosition = {cell.x, cell.y};
        n->size = {cell.w, cell.h};
        w->BindSchematic(schematics[i]);
        w->onSelected.Add(this, [this](Modal_Replicator_Status_SchematicScroll_Widget* s) { SelectSchematic(s); });
        schematicScrollObjectList[size_t(r)].push_back(w);
    }
    Utility::ConditionalDebugLog(DEBUG_REPLICATOR_SCREEN, "schematic grid : " + std::to_string(schematics.size()) +
                                                              " in " + std::to_string(grid.rows) + " rows of " +
                                                              std::to_string(grid.perRow));
    // Stops any earlier motion before the jump, so it cannot carry the new grid away from its
    // start.
    scroll->StopMotion();
    scroll->ScrollToStart();
}

void Modal_Replicator_Status::RemoveSchematicWidgets() {
    for (auto& row : schematicScrollObjectList)
        for (auto& w : row)
            if (auto* widget = w.get()) widget->node()->Destroy();
    schematicScrollObjectList.clear();
}

// Ends the visit, so the next entry requests the music with eAlways.
void Modal_Replicator_Status::RequestDeactivate() { _visiting = false; }

// The grid goes only now and not at the request, so it stays in place until then. The replicator
// widgets are kept for the next entry.
void Modal_Replicator_Status::ActuallyDeactivate() { RemoveSchematicWidgets(); }

void Modal_Replicator_Status::SelectBack() {
    RequestMusic("mainAmbientBackgroundAudio", Music::eAlways);
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

// The schematic is passed on as the start screen's record. The event is raised after the push, and
// not at all when the card or the manager is missing.
void Modal_Replicator_Status::SelectSchematic(Modal_Replicator_Status_SchematicScroll_Widget* schematicWidget) {
    auto card = schematicWidget ? schematicWidget->schematicCard() : nullptr;
    auto* modals = ModalManager::Instance();
    if (!card || !modals) return;
    modals->PushModalWithRecord(eModals::eReplicator_Status_Schematic_Start, card);
    SoundManager::PlaySound(SD::replicator_schematic);
    onSchematicSelected.Invoke();
}

// What a tap does depends first on the modal on top and only then on the replicator's state. The
// tap itself does not raise onReplicatorSelected; NotifyReplicatorStarted does.
void Modal_Replicator_Status::SelectReplicator(Modal_Replicator_Status_ReplicatorScroll_Widget* replicatorWidget) {
    auto replicator = replicatorWidget ? replicatorWidget->replicator() : nullptr;
    auto* modals = ModalManager::Instance();
    if (!replicator || !modals) return;
    // With the start screen up, a replicator tapped is the one to start.
    if (Modal* top = modals->topModal(); top && top->myModalName() == eModals::eReplicator_Status_Schematic_Start) {
        if (auto* start = top->node()->GetComponent<Modal_Replicator_Status_Sub_SchematicStart>())
            start->ReplicatorSelectionMade(replicator);
        return;
    }
    switch (replicator->replicatorState()) {
    case Replicator::ReplicatorState::eIdle:
        modals->PushModalWithRecord(eModals::eReplicator_Status_Replicator_Idle, replicator);
        SoundManager::PlaySound(SD::replicator_available);
        break;
    case Replicator::ReplicatorState::eReplicating:
        SoundManager::PlaySound(SD::replicator_progress);
        modals->PushModalWithRecord(eModals::eReplicator_Status_Replicator_InProgress, replicator);
        break;
    case Replicator::ReplicatorState::eReadyForCollection:
        // Collecting is tried first, and its result picks the screen: a pack goes to the reveal by
        // its key, with an exit that pops back to this screen, while null opens the collect screen
        // instead.
        if (auto pack = replicator->CollectReplication()) {
            SoundManager::PlaySound(SD::replicator_finished);
            modals->PushModal(eModals::eUnwrapCards,
                              UnwrapCards_ModalPassParams::CreateParams(pack->key(), ExitDestination::ePopUntil,
                                                                        eModals::eReplicator_Status));
        } else {
            modals->PushModalWithRecord(eModals::eReplicator_Status_Replicator_Collect, replicator);
        }
        break;
    }
}

void Modal_Replicator_Status::NotifyReplicatorStarted() { onReplicatorSelected.Invoke(); }

} // namespace korvane

/*
 * Builds the tutorial layer from a table. Designs holds one row per overlay, BuildOverlay turns a
 * row into a panel with its step, cut-out, message and button, and Build adds the blocker before
 * the panels and the manager after them. Links carries the hub and the scene's modals, so steps
 * and cut-outs are pointed at their screens while the panels are built. A button's listener keeps
 * a Ref to its step and asks for the manager's instance only when tapped.
 */
#include "tutorial/FTUEOverlayLayout.h"

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/NodeBlueprint.h"
#include "screens/camp/Modal_Replicator_Status.h"
#include "screens/camp/Modal_Supplies_Status.h"
#include "screens/mission/Modal_MissionCombat.h"
#include "screens/mission/Modal_NewMission_TeamSelection.h"
#include "tutorial/FTUEHighlightSoundTriggers.h"
#include "tutorial/FTUEOverlay.h"
#include "tutorial/FTUEOverlayActions.h"
#include "tutorial/FTUEOverlayActions_Camp.h"
#include "tutorial/FTUEOverlayActions_MainBase.h"
#include "tutorial/FTUEOverlayActions_Mission.h"
#include "tutorial/FTUEOverlayActions_Tools.h"
#include "tutorial/FTUEOverlayCutout.h"
#include "tutorial/FTUEOverlayInputMask.h"
#include "tutorial/FTUEOverlayManager.h"
#include "ui/Modal.h"
#include "ui/RichTextTypewriter.h"
#include "ui/kit/KitBlueprints.h"
#include "ui/kit/Strings.h"
#include "ui/tabs/GameTab_Base.h"

namespace korvane {

namespace {
using Kind = FTUEOverlayLayout::Kind;
using Control = FTUEOverlayLayout::Control;
using O = eFTUEOverlays;
using M = eModals;

// The message: an emblem of the camp's radio, the words, and the control row under them.
constexpr float kMessageWidth = 656.0f;
// Height of a message without its button row. The words start kPad - 6 down and are 176 - 2 * kPad
// + 12 high, which leaves the same kPad - 6 under them.
constexpr float kWordsHeight = 176.0f;
// One button and a gap. The same value enlarges the message and is given to the cut-out as the
// fallback button's row, so the two must stay equal.
constexpr float kControlRow = Theme::kButtonHeight + Theme::kGap;
// The emblem ends at kPad - 6 + 76 and the words begin at kPad + 76 + 10, so 16 units lie between
// them. A larger emblem moves the words right and narrows them by the same amount.
constexpr float kEmblem = 76.0f;

// What the panels are wired to while Build runs. `screens` points at the caller's vector, so a
// Links must not be kept after Build returns.
struct Links {
    Node* hub = nullptr;
    GameTab_Base* baseTab = nullptr;
    const std::vector<Modal*>* screens = nullptr;

    // Takes the first modal with this name, skipping null entries; null when the scene has none.
    Modal* Screen(eModals name) const {
        for (Modal* m : *screens)
            if (m && m->myModalName() == name) return m;
        return nullptr;
    }
    // The node under which a cut-out looks for its targets: eMainBase2 has eNONE and searches the
    // hub, eCombat2 searches the eMissionCombat modal. Null when that modal is not in the list.
    Node* SearchRoot(eModals name) const {
        if (name == eModals::eNONE) return hub;
        Modal* m = Screen(name);
        return m ? m->node() : nullptr;
    }
    // Finds the screen's own component on the node of its modal frame. A step's screen field stays
    // null when the modal is not among the screens.
    template <class Body>
    Body* BodyOf(eModals name) const {
        Modal* m = Screen(name);
        return m ? m->node()->GetComponent<Body>() : nullptr;
    }
};

// The step each overlay carries (none: the screens of its table end it).
FTUEOverlayActions* AddStep(Node* panel, eFTUEOverlays name, const Links& links) {
    switch (name) {
    case O::eMainBase1: return panel->AddComponent<FTUEOverlayActions_MainBase1>();
    case O::eMainBase2: {
        auto* s = panel->AddComponent<FTUEOverlayActions_MainBase2>();
        // Null when Build was given no hub.
        s->gameTabBase = links.baseTab;
        return s;
    }
    case O::eMainBase3: return panel->AddComponent<FTUEOverlayActions_MainBase3>();
    case O::eMainBase4: return panel->AddComponent<FTUEOverlayActions_MainBase4>();
    case O::eMainBase5: return panel->AddComponent<FTUEOverlayActions_MainBase5>();
    case O::eMainBase6: return panel->AddComponent<FTUEOverlayActions_MainBase6>();
    case O::eSupplies1: return panel->AddComponent<FTUEOverlayActions_Supplies1>();
    case O::eSupplies2: {
        auto* s = panel->AddComponent<FTUEOverlayActions_Supplies2>();
        s->modalSuppliesStatus = links.BodyOf<Modal_Supplies_Status>(M::eSupplies_Summary);
        return s;
    }
    case O::eSupplies3: return panel->AddComponent<FTUEOverlayActions_Supplies3>();
    case O::eMissionTeamSelect1: {
        auto* s = panel->AddComponent<FTUEOverlayActions_MissionTeamSelect1>();
        s->teamSelectionModal = links.BodyOf<Modal_NewMission_TeamSelection>(M::eNewMission_TeamSelection);
        return s;
    }
    case O::eCombat1: return panel->AddComponent<FTUEOverlayActions_Combat1>();
    case O::eCombat2: {
        auto* s = panel->AddComponent<FTUEOverlayActions_Combat2>();
        s->combatModal = links.BodyOf<Modal_MissionCombat>(M::eMissionCombat);
        return s;
    }
    case O::eCombat5: {
        auto* s = panel->AddComponent<FTUEOverlayActions_Combat5>();
        s->combatModal = links.BodyOf<Modal_MissionCombat>(M::eMissionCombat);
        return s;
    }
    case O::eTools1: return panel->AddComponent<FTUEOverlayActions_Tools1>();
    case O::eTools2: return panel->AddComponent<FTUEOverlayActions_Tools2>();
    case O::eTools3: {
        auto* s = panel->AddComponent<FTUEOverlayActions_Tools3>();
        s->toolsModal = links.BodyOf<Modal_Replicator_Status>(M::eReplicator_Status);
        return s;
    }
    // This overlay stands over eReplicator_Status_Schematic_Start, yet its step works with the
    // body of eReplicator_Status, the same one eTools3 gets.
    case O::eTools4: {
        auto* s = panel->AddComponent<FTUEOverlayActions_Tools4>();
        s->toolsModal = links.BodyOf<Modal_Replicator_Status>(M::eReplicator_Status);
        return s;
    }
    case O::eTroops1: return panel->AddComponent<FTUEOverlayActions_Troops1>();
    case O::eTroops3: return panel->AddComponent<FTUEOverlayActions_Troops3>();
    // These overlays differ only in their table rows. Each row has Control::eClose, so the button
    // calls RequestClose on this shared step type.
    case O::eMainBase7:
    case O::eMissionTeamSelect2:
    case O::eMissionTeamSelect3:
    case O::eMissionAccept1:
    case O::eCombat3:
    case O::eCombat4:
    case O::eCombat6:
    case O::eTroops2: return panel->AddComponent<FTUEOverlayActions_CloseOnly>();
    // eMissionDetails1 and eSupplies4 end up here. Their rows have Control::eNone, so no button of
    // theirs needs a step.
    default: return nullptr;
    }
}

// Goes by name, so a late tap on an overlay that has already been replaced leaves the newer one
// alone.
void HideIfShowing(eFTUEOverlays name) {
    if (auto* m = FTUEOverlayManager::Instance()) m->HideFTUE(name);
}

// A mask region: dimmed, and it takes the touches that land on it.
NodeBlueprint Mask(const char* which, Ref<Node>& bind) {
    // The suffix gives names such as InputMaskHitTop, and the Ref lets the cut-out reach the
    // region after the tree is built.
    return build::Fill(std::string("InputMaskHit") + which, Theme::kDim).Add<FTUEOverlayInputMask>().Bind(bind);
}

// Makes one overlay panel from its row. The step and the cut-out are added first because the tree
// below binds its nodes straight into the cut-out's Refs, and the button's listener needs the
// step. Everything added to the message afterwards relies on those bindings.
FTUEOverlay* BuildOverlay(Node* layer, const FTUEOverlayLayout::OverlayDesign& d, const Links& links) {
    using namespace build;
    // The member's text serves three times: as the node's name, as the overlay's own name and,
    // after "tutorial.", as the key of its words. Renaming an enum member therefore also needs a
    // new string key.
    const std::string name = EnumNameString(d.name);
    Node* panel = layer->CreateChild(name, false);
    panel->Stretch();
    auto* overlay = panel->AddComponent<FTUEOverlay>();
    overlay->myOverlayNameAsString = name;
    overlay->shownOverScreen = d.screen;
    // A message dims behind the blocker's touch; the others do their own blocking, or none.
    overlay->overrideFullscreenBlocker = d.kind != Kind::eMessage;
    FTUEOverlayActions* step = AddStep(panel, d.name, links);
    auto* cutout = panel->AddComponent<FTUEOverlayCutout>();
    // May be null if the row's screen is not in the scene.
    cutout->searchRoot = links.SearchRoot(d.screen);
    for (const auto& t : d.targets) cutout->targets.push_back({t.name, t.index});
    // Only a cut-out blocks around its hole. A pointer overlay has targets too, but leaves the
    // rest of the screen usable.
    cutout->blockAroundHole = d.kind == Kind::eCutout;
    cutout->messageCentreWithoutHole = d.messageCentre;
    cutout->messagePinned = d.messagePinned;

    const bool hasControl = d.control != Control::eNone;
    // The button row is counted for a control, and also for targets alone, since those get the
    // fallback close button. eMainBase1 (a control, no target) and eMainBase2 (a target, no
    // control) both come to 176 + kControlRow.
    const float messageHeight = kWordsHeight + (hasControl || !d.targets.empty() ? kControlRow : 0.0f);
    cutout->messageHeight = messageHeight;
    Ref<Label> words;
    Ref<Button> control, fallback;
    // Behind a message, the whole screen is dimmed (the blocker takes the touches).
    NodeBlueprint dim =
        Fill("Dim", Theme::kDim).Stretch().With([](Node* n) { n->GetComponent<Image>()->raycastTarget = false; });
    // A cut-out is dimmed by its four mask regions, and this sheet would darken the hole as well.
    // A pointer overlay dims nothing.
    if (d.kind != Kind::eMessage) dim.Inactive();
    Build(panel, {
                     dim,
                     Mask("Top", cutout->maskTop),
                     Mask("Bottom", cutout->maskBottom),
                     Mask("Left", cutout->maskLeft),
                     Mask("Right", cutout->maskRight),
                     Picture("Highlight", "ftue_highlight")
                         .Group()
                         .Add<FTUEHighlightSoundTriggers>()
                         .With([](Node* n) { n->GetComponent<Image>()->SetSlice(32); })
                         .Bind(cutout->highlight)
                         .Bind(cutout->highlightSounds),
                     Picture("Pointer", "ftue_pointer").Size({72, 72}).Bind(cutout->pointer),
                     kit::Panel("Message", PanelStyle::eRaised)
                         .Size({kMessageWidth, messageHeight})
                         .Bind(cutout->message)
                         .Children({
                             kit::Picture("Emblem", "ftue_emblem")
                                 .Place({0, 0}, {Theme::kPad - 6, Theme::kPad - 8}, {kEmblem, kEmblem}),
                             kit::Text("Words", TextClass::eBody, Strings::Get("tutorial." + name))
                                 .Anchors({0, 0}, {1, 0})
                                 .Pivot({0, 0})
                                 .Position({Theme::kPad + kEmblem + 10, Theme::kPad - 6})
                                 .Size({-(2 * Theme::kPad + kEmblem + 10), kWordsHeight - 2 * Theme::kPad + 12})
                                 .With([](Node* n) {
                                     n->GetComponent<Label>()->SetAlignment(Label::HAlign::eLeft,
                                                                            Label::VAlign::eMiddle);
                                 })
                                 .Bind(words),
                         }),
                 });
    // Set by the Bind in the tree above, so it can be read only after that Build call.
    Node* message = cutout->message.get();
    // Over a screen the player keeps using, the message takes no touch but its control's.
    if (d.kind == Kind::ePointer) message->GetComponent<Image>()->raycastTarget = false;
    // The words type out as the overlay comes up.
    auto* typewriter = message->AddComponent<RichTextTypewriter>();
    // The typewriter sits on the message but writes the words label, which the tree has bound by
    // now.
    typewriter->sourceText = words.get();
    // A text of 200 characters takes about two seconds.
    typewriter->secondsBetweenChars = 0.01f;
    message->AddComponent<TextTyper>()->storyTypewriter = typewriter;

    // Its control: advance or close as its step binds them; a cut-out without one keeps a
    // close control for when the control it points at is not on screen.
    auto placeControl = [&](Button* b) {
        // Measured from the bottom right corner, hence the negative offsets; the button falls in
        // the row that kControlRow adds under the words.
        b->node()->Place({1, 1}, {-Theme::kPad + 4, -Theme::kPad + 8}, {236, Theme::kButtonHeight});
    };
    // A row with eAdvance needs a case in AddStep: the button does nothing but pass the tap to the
    // step, and without one the tap has no effect.
    if (d.control == Control::eAdvance) {
        Button* b = Kit::MakeButton(message, "AdvanceFTUE", Strings::Get("tutorial.advance"), ButtonStyle::ePrimary,
                                    "button_accept");
        placeControl(b);
        // The step is looked up again through the Ref at each tap, so the listener holds no bare
        // pointer to it.
        Ref<FTUEOverlayActions> s = step;
        b->onClick.Add(panel, [s] {
            if (auto* st = s.get()) st->UserAdvanceTapped();
        });
    } else if (d.control == Control::eClose || !d.targets.empty()) {
        // True only when the row itself asks for a close button. eMainBase7 closes through its
        // step; eMainBase2 has a step too, but its button is the fallback and hides the overlay
        // directly.
        const bool stepCloses = d.control == Control::eClose && step;
        // eCombat1 closes like the others here, but its button reads as going on.
        const std::string caption = Strings::Get(d.name == O::eCombat1 ? "tutorial.advance" : "tutorial.close");
        Button* b = Kit::MakeButton(message, "CloseFTUE", caption, ButtonStyle::eSecondary, "button_general");
        placeControl(b);
        Ref<FTUEOverlayActions> s = step;
        const eFTUEOverlays own = d.name;
        b->onClick.Add(panel, [s, stepCloses, own] {
            // The else also covers a step that is gone by the time of the tap, so the button can
            // still take the overlay down.
            if (auto* st = s.get(); st && stepCloses) st->RequestClose();
            else HideIfShowing(own);
        });
        // Kept only for a control that is not there.
        if (d.control == Control::eNone) {
            // The cut-out gets the button together with the height of its row, because
            // messageHeight already includes that row.
            cutout->fallbackClose = b->node();
            cutout->fallbackRowHeight = kControlRow;
        }
    }
    return overlay;
}
} // namespace

// The table is built on the first call and kept for the program's life, so the reference stays
// valid. Target names are bare pointers, so they must be string literals or other text that lives
// as long.
const std::vector<FTUEOverlayLayout::OverlayDesign>& FTUEOverlayLayout::Designs() {
    static const std::vector<OverlayDesign> designs = [] {
        // Every card of a dealt row, or every replicator: the hole takes in all of them.
        const std::vector<Target> leaders = {{"LeaderSelected", 0},
                                             {"LeaderSelected", 1},
                                             {"LeaderSelected", 2},
                                             {"LeaderSelected", 3}};
        // Indexes 0 to 7, shared by eMissionTeamSelect2 and eMissionTeamSelect3.
        std::vector<Target> volunteers;
        for (int i = 0; i < 8; ++i) volunteers.push_back({"MemberSelected", i});
        std::vector<Target> hand;
        // Indexes 0 to 4, one for each card of the hand.
        for (int i = 0; i < 5; ++i) hand.push_back({"SelectedCombatantCard", i});
        const std::vector<Target> machines = {{"SelectedKorvaneCard", 0}, {"SelectedKorvaneCard", 1}};
        const std::vector<Target> offers = {{"SelectPurchase", 0}, {"SelectPurchase", 1}, {"SelectPurchase", 2}};
        // Two control names in one list: the hole must leave both the choice of a replicator and
        // the start button within reach.
        const std::vector<Target> startRow = {{"SelectReplicator", 0},
                                              {"SelectReplicator", 1},
                                              {"SelectReplicator", 2},
                                              {"SelectStart", 0}};
        // Values left out at the end of a row take the defaults of OverlayDesign: centre 0.5 and
        // not pinned. eCombat3 sets both, 0.84 and true, so its message stays low even though it
        // has targets. eSupplies3 and eSupplies4 point at the same control, first with an advance
        // button and then without, so the second waits for the purchase control itself. A pointer
        // row without targets, such as eCombat4, only shows its message.
        return std::vector<OverlayDesign>{
            {O::eMainBase1, M::eNONE, Kind::eMessage, Control::eAdvance, {}, 0.5f},
            {O::eMainBase2, M::eNONE, Kind::eCutout, Control::eNone, {{"StartMissionRequested", 0}}},
            {O::eMainBase3, M::eNONE, Kind::eCutout, Control::eNone, {{"InfoAreaSelected", 0}}},
            {O::eMainBase4, M::eNONE, Kind::eCutout, Control::eNone, {{"SelectWidget", 0}}},
            {O::eMainBase5, M::eNONE, Kind::eCutout, Control::eNone, {{"SelectSuppliesWidget", 0}}},
            {O::eMainBase6, M::eNONE, Kind::eCutout, Control::eNone, {{"SelectTroopsWidget", 0}}},
            {O::eMainBase7, M::eNONE, Kind::eMessage, Control::eClose, {}, 0.5f},
            {O::eMissionDetails1, M::eNewMission_Details, Kind::eCutout, Control::eNone, {{"SelectAccept", 0}}},
            {O::eMissionTeamSelect1, M::eNewMission_TeamSelection, Kind::eCutout, Control::eNone, leaders},
            {O::eMissionTeamSelect2, M::eNewMission_TeamSelection, Kind::ePointer, Control::eClose, volunteers, 0.3f},
            {O::eMissionTeamSelect3, M::eNewMission_TeamSelection, Kind::ePointer, Control::eClose, volunteers, 0.3f},
            {O::eMissionAccept1, M::eNewMission_Accept, Kind::eCutout, Control::eClose, {{"SelectAccept", 0}}},
            {O::eCombat1, M::eMissionCombat, Kind::eMessage, Control::eClose, {}, 0.52f},
            {O::eCombat2, M::eMissionCombat, Kind::eCutout, Control::eClose, hand},
            // Below, over the hand the picked troop came from: the troop itself waits in the middle.
            {O::eCombat3, M::eMissionCombat, Kind::ePointer, Control::eClose, machines, 0.84f, true},
            {O::eCombat4, M::eMissionCombat, Kind::ePointer, Control::eClose, {}, 0.52f},
            {O::eCombat5, M::eMissionCombat, Kind::eCutout, Control::eNone, {{"SelectCombat", 0}}},
            {O::eCombat6, M::eMissionCombat, Kind::ePointer, Control::eClose, {}, 0.52f},
            {O::eSupplies1, M::eSupplies_Summary, Kind::eMessage, Control::eAdvance, {}, 0.5f},
            {O::eSupplies2, M::eSupplies_Summary, Kind::eMessage, Control::eAdvance, {}, 0.5f},
            {O::eSupplies3, M::eSupplies_Summary, Kind::eCutout, Control::eAdvance, {{"SelectFTUEPurchase", 0}}},
            {O::eSupplies4, M::eSupplies_Summary, Kind::eCutout, Control::eNone, {{"SelectFTUEPurchase", 0}}},
            {O::eTroops1, M::eTroops_Summary, Kind::eMessage, Control::eAdvance, {}, 0.5f},
            {O::eTroops2, M::eTroops_Summary, Kind::eCutout, Control::eClose, {{"SelectRecruit", 0}}},
            {O::eTroops3, M::eTroops_Store, Kind::eCutout, Control::eAdvance, offers},
            {O::eTools1, M::eReplicator_Status, Kind::eMessage, Control::eAdvance, {}, 0.5f},
            {O::eTools2, M::eReplicator_Status, Kind::eMessage, Control::eAdvance, {}, 0.5f},
            {O::eTools3, M::eReplicator_Status, Kind::eCutout, Control::eNone, {{"SelectSchematic", 0}}},
            {O::eTools4, M::eReplicator_Status_Schematic_Start, Kind::eCutout, Control::eNone, startRow},
        };
    }();
    return designs;
}

// The modals must exist before this runs, as they are looked up here, once, and not again later.
// `hub` may be null and `screens` may hold null entries, but `layer` must be a real node.
FTUEOverlayManager* FTUEOverlayLayout::Build(Node* layer, Node* hub, const std::vector<Modal*>& screens) {
    Links links;
    links.hub = hub;
    links.baseTab = hub ? hub->GetComponentInChildren<GameTab_Base>() : nullptr;
    links.screens = &screens;

    // Sits on the layer's root, above the blocker and all panels, so the manager can fade them and
    // stop their touches with one change.
    auto* group = layer->AddComponent<CanvasGroup>();
    // The blocker swallows every touch behind the overlays (and while a bridge waits); it
    // draws nothing of its own.
    Node* blocker = layer->CreateChild("FullscreenTapped", false);
    blocker->Stretch();
    // Clear but present: the image gives the blocker a surface for touches to land on.
    blocker->AddComponent<Image>(Color::Clear());
    blocker->AddComponent<FTUEFullscreenBlocker>();

    std::vector<FTUEOverlay*> overlays;
    // The panels are made after the blocker, and so come after it among the layer's children.
    for (const auto& d : Designs()) overlays.push_back(BuildOverlay(layer, d, links));

    // The fields are filled only after AddComponent returns. Should Awake run inside that call, it
    // finds no blocker and no group yet, which is why the manager tests both before use.
    auto* manager = layer->AddComponent<FTUEOverlayManager>();
    manager->fullscreenBlocker = blocker;
    manager->layerGroup = group;
    for (FTUEOverlay* o : overlays) manager->maOverlays.push_back(o);
    return manager;
}

} // namespace korvane

// The combat screen's layout: the table of card places, the labels, the button and the
// outcome panel, declared top to bottom. Places are rects of the 720 by 1280 screen.
#include "screens/mission/Modal_MissionCombat.h"

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "screens/mission/GunfireWidget.h"
#include "ui/Modal.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/LocationTarget.h"
#include "ui/widgets/LocationTargetMover.h"

namespace korvane {

namespace {

// SetBox divides by these two to turn a rect in screen units into anchor fractions.
constexpr float kW = 720.0f, kH = 1280.0f;

// The corner is the top left one, with y growing downwards, so a larger top is lower on the
// screen.
struct Box {
    float x, y, w, h;
};

// The machines sit side by side at the top, or one in the middle when there is only one;
// their attackers queue in a fanned row beneath them and step up to fight.
constexpr float kMachineW = 232, kMachineH = 290, kMachineTop = 176;
// The step is smaller than the card, so neighbours overlap by 44. A row of five is 100 + 4 x 56 =
// 324 wide, which fits in the 360 that each of two machines has.
constexpr float kAttackerW = 100, kAttackerH = 125, kAttackerStep = 56;
// A machine ends at 176 + 290 = 466, so the combat row starts 8 beneath it, and stepping up from
// staging is a move of 94.
constexpr float kStagingTop = 568, kCombatTop = 474;
// Five hand cards run from 16 to 16 + 4 x 140 + 128 = 704, leaving 16 free on the right as on the
// left. The off-screen top of 1330 lies below the screen's 1280.
constexpr float kHandW = 128, kHandH = 160, kHandStep = 140, kHandLeft = 16, kHandTop = 1104, kOffscreenTop = 1330;

// With fewer than two machines the slot is ignored, so slots 0 and 1 both get the centre 360.
float MachineCentre(int slot, int machines) { return machines < 2 ? kW / 2 : (slot == 0 ? 180.0f : 540.0f); }
Box MachineBox(int slot, int machines) {
    return {MachineCentre(slot, machines) - kMachineW / 2, kMachineTop, kMachineW, kMachineH};
}
// The row is centred for a full five troops however many really attack, so a troop's place doesn't
// shift as others join. For slot 0 of two machines the row starts at 180 - 162 = 18, and attack
// slot 1 stands at 74.
Box AttackerBox(int slot, int machines, int attackSlot, float top) {
    float row = kAttackerW + kAttackerStep * float(Modal_MissionCombat::kTroopViews - 1);
    return {MachineCentre(slot, machines) - row / 2 + kAttackerStep * float(attackSlot), top, kAttackerW, kAttackerH};
}
Box HandBox(int slot, float top) { return {kHandLeft + kHandStep * float(slot), top, kHandW, kHandH}; }

// Size and offset are zeroed so that the anchors alone give the rect and it scales with the
// parent. The numbers hold only under a parent that fills the screen. The fight button's x of 180
// and width of 360, for instance, become the anchors 0.25 and 0.75.
void SetBox(Node* n, Box b) {
    n->SetAnchors({b.x / kW, b.y / kH}, {(b.x + b.w) / kW, (b.y + b.h) / kH});
    n->size = {0, 0};
    n->anchoredPosition = {0, 0};
    n->pivot = {0.5f, 0.5f};
}
// An empty reference is skipped here and in the overload for nodes below, so callers needn't test
// first.
void SetBox(const Ref<LocationTarget>& t, Box b) {
    if (LocationTarget* p = t.get()) SetBox(p->node(), b);
}
void SetBox(const Ref<Node>& n, Box b) {
    if (Node* p = n.get()) SetBox(p, b);
}

// Returns the marker component rather than the node, since the position lists store targets. The
// rect can still be changed later through node(), as ArrangeTable does.
LocationTarget* Place(Node* places, const std::string& name, Box b) {
    Node* n = places->CreateChild(name);
    SetBox(n, b);
    return n->AddComponent<LocationTarget>();
}

// A node that fades as one (the labels, the highlights, the panels).
CanvasGroup* Fading(Node* n, float alpha = 0.0f) {
    // The default alpha of 0 means that what is built with this stays invisible until something
    // fades it in.
    auto* g = n->AddComponent<CanvasGroup>();
    g->alpha = alpha;
    return g;
}

// The layer covers its parent fully, so rects given to its children are still measured on the
// whole screen.
Node* Layer(Node* parent, const std::string& name) {
    Node* n = parent->CreateChild(name);
    n->Stretch();
    return n;
}

} // namespace

// Builds from back to front, so the order of the blocks matters: what must cover something else is
// created after it. The position lists have to be complete before ArrangeTable runs at the end, as
// it indexes most of them without a check.
Modal* Modal_MissionCombat::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eMissionCombat, Strings::Get("mission.combat.header"), {}, true);
    auto* body = parts.root->AddComponent<Modal_MissionCombat>();
    // The click handlers capture this Ref and test it on each click, instead of holding the bare
    // body pointer.
    Ref<Modal_MissionCombat> self = body;
    if (Node* backdrop = parts.panel->Find("Backdrop"))
        if (auto* image = backdrop->GetComponent<Image>()) image->SetSpriteByName("combat_backdrop");
    body->modalTitleText = parts.header;

    Node* table = Layer(parts.panel, "Table");
    table->AddComponent<CanvasGroup>();
    body->table = table;

    // The hand's tray, behind the troops: a tap there keeps the picked troop back.
    Button* tray = Kit::TouchArea(table, "SelectedHand", "");
    // The tray reaches 8 beyond the hand on each side, from 1096 to 1272 in height.
    SetBox(tray->node(), {8, kHandTop - 8, kW - 16, kHandH + 16});
    Node* trayFace = Kit::Panel(tray->node(), "Tray", PanelStyle::eInset);
    trayFace->Stretch();
    tray->onClick.Add(body, [self] {
        if (auto* s = self.get()) s->SelectedHand();
    });

    // Highlights behind the machines, with their word beneath.
    auto highlight = [&](const std::string& name, Ref<Node>& node, Ref<Label>& text) {
        // No rect is set here: ArrangeTable gives one to the highlight, because it follows the
        // machine's place.
        Node* h = table->CreateChild(name);
        Fading(h);
        Image* glow = Kit::Picture(h, "Glow", "combat_highlight");
        glow->preserveAspect = false;
        glow->node()->SetAnchors({0, 0}, {1, 0.86f});
        glow->node()->size = {0, 0};
        Label* word = Kit::Text(h, "Word", TextClass::eSubheader);
        // The highlight is 290 + 62 = 352 high and starts 12 above the machine, at 164. Its word
        // therefore begins at about 474, just under the card's lower edge at 466.
        word->node()->SetAnchors({0, 0.88f}, {1, 1});
        word->node()->size = {0, 0};
        word->SetColor(Theme::kEmber);
        node = h;
        text = word;
    };
    highlight("HighlightLeft", body->highlightLeftKorvane, body->leftKorvaneText);
    highlight("HighlightRight", body->highlightRightKorvane, body->rightKorvaneText);

    // The card layers: machines, then troops, then the tools shown beside a picked troop.
    body->korvaneParentObject = Layer(table, "Korvanes");
    body->troopParentObject = Layer(table, "Troops");
    body->toolParentObject = Layer(table, "Tools");

    // The places cards move between (markers only: nothing drawn).
    Node* places = Layer(table, "Places");
    for (int m = 0; m < kMachineViews; ++m)
        body->initialKorvanePositions.push_back(Place(places, "Korvane" + std::to_string(m), MachineBox(m, 2)));
    // About 1.29 times a machine's normal size in both directions, so the card grows without being
    // distorted.
    body->korvaneGloatPosition = Place(places, "KorvaneGloat", {kW / 2 - 150, 236, 300, 375});
    // Each list gets exactly kTroopViews entries, indexed by hand or attack slot. ArrangeTable
    // loops to the same constant, so the lists must keep this length.
    for (int i = 0; i < kTroopViews; ++i) {
        body->initialOffscreenTroopPositions.push_back(
            Place(places, "TroopOffscreen" + std::to_string(i), HandBox(i, kOffscreenTop)));
        body->initialOnscreenTroopPositions.push_back(Place(places, "TroopHand" + std::to_string(i), HandBox(i, kHandTop)));
        body->attackOneTroopStagingPositions.push_back(
            Place(places, "StagingOne" + std::to_string(i), AttackerBox(0, 2, i, kStagingTop)));
        body->attackTwoTroopStagingPositions.push_back(
            Place(places, "StagingTwo" + std::to_string(i), AttackerBox(1, 2, i, kStagingTop)));
        body->attackOneTroopCombatPositions.push_back(
            Place(places, "CombatOne" + std::to_string(i), AttackerBox(0, 2, i, kCombatTop)));
        body->attackTwoTroopCombatPositions.push_back(
            Place(places, "CombatTwo" + std::to_string(i), AttackerBox(1, 2, i, kCombatTop)));
    }
    // The decision card spans 236 to 484 across the middle, and the tools' decision place starts
    // at 496, a gap of 12 to its right.
    body->decisionTroopPosition = Place(places, "Decision", {kW / 2 - 124, 560, 248, 310});
    for (int t = 0; t < 2; ++t) {
        // The x of 760 is past the right edge of 720, so tools slide in from outside the screen.
        body->initialToolPositions.push_back(Place(places, "ToolAway" + std::to_string(t), {kW + 40, 640, 144, 180}));
        body->decisionToolPositions.push_back(Place(places, "ToolDecision" + std::to_string(t), {kW / 2 + 136, 640, 144, 180}));
    }

    // The score plates over the machines, and the gunfire layer over everything on the table.
    for (int m = 0; m < kMachineViews; ++m) {
        // The plate isn't stored anywhere itself. ArrangeTable finds it as the parent of its
        // caption, so the caption must stay a direct child.
        Node* plate = table->CreateChild("Score" + std::to_string(m));
        Fading(plate);
        Image* face = Kit::Picture(plate, "Plate", "combat_score_plate");
        face->preserveAspect = false;
        face->node()->Stretch();
        Label* caption = Kit::Text(plate, "Caption", TextClass::eCaption);
        caption->node()->SetAnchors({0.1f, 0.06f}, {0.9f, 0.3f});
        caption->node()->size = {0, 0};
        caption->SetColor(Theme::kBrass);
        Label* number = Kit::Text(plate, "Number", TextClass::eDisplay);
        number->node()->SetAnchors({0, 0.28f}, {1, 0.9f});
        number->node()->size = {0, 0};
        // Despite their names, the first list holds the captions of the plates and the second the
        // large numbers, both indexed by machine.
        body->korvaneCardScoreText.push_back(caption);
        body->troopCardScoreText.push_back(number);
    }
    Node* fire = Layer(table, "Gunfire");
    for (int m = 0; m < kMachineViews; ++m) {
        // The zones have no rect yet; ArrangeTable lays them over the machine and over its
        // attackers.
        body->korvaneGunfireZones.push_back(fire->CreateChild("KorvaneFire" + std::to_string(m)));
        body->troopGunfireZones.push_back(fire->CreateChild("TroopFire" + std::to_string(m)));
    }
    body->gunfireWidget = GunfireWidget::Build(fire, "GunfireTemplate");

    // The middle band: what to do, then (once every machine is targeted) what happens to the
    // troops kept back and the fight button, in the same places.
    auto line = [&](const std::string& name, const std::string& key, Color color) {
        Label* l = Kit::Text(table, name, TextClass::eBody, Strings::Get(key));
        // Both texts made here share this rect, which ends at 980, above the fight button at 992.
        // They start invisible and are meant to be faded in one at a time.
        SetBox(l->node(), {40, 884, kW - 80, 96});
        l->SetWrap(true);
        l->SetColor(color);
        Fading(l->node());
        return l;
    };
    body->descriptionText = line("Description", "mission.combat.description", Theme::kText);
    body->retreatText = line("Retreat", "mission.combat.retreat", Theme::kMuted);
    Button* fight = Kit::MakeButton(table, "SelectCombat", Strings::Get("mission.combat.fight"), ButtonStyle::eDanger,
                                    "combat_deploy");
    SetBox(fight->node(), {kW / 2 - 180, 992, 360, Theme::kButtonHeight});
    Fading(fight->node());
    fight->onClick.Add(body, [self] {
        if (auto* s = self.get()) s->SelectCombat();
    });
    body->combatButton = fight;
    // Above the hand, the hand's own label: a tap there keeps the picked troop back.
    Button* selector = Kit::TouchArea(table, "SelectedHand", "");
    // Ends at 1080, which leaves 16 above the tray.
    SetBox(selector->node(), {40, 1020, kW - 80, 60});
    Fading(selector->node());
    Node* selectorFace = Kit::Panel(selector->node(), "Plate", PanelStyle::ePlaque);
    selectorFace->Stretch();
    body->troopSelectorText =
        Kit::Text(selector->node(), "Text", TextClass::eCaption, Strings::Get("mission.combat.selector"));
    body->troopSelectorText->node()->Stretch(10);
    body->troopSelectorText->SetColor(Theme::kBone);
    selector->onClick.Add(body, [self] {
        if (auto* s = self.get()) s->SelectedHand();
    });
    body->troopSelector = selector->node();

    // The outcome, over the table.
    Node* summary = Kit::Panel(parts.panel, "Summary", PanelStyle::eRaised);
    // The panel hangs on the screen's panel, not on the table, so switching off the table's group
    // leaves its button usable.
    SetBox(summary, {80, 440, kW - 160, 420});
    auto* summaryGroup = Fading(summary);
    // At alpha 0 the panel would still cover the middle of the table and catch its taps, so both
    // flags start off. Showing the outcome needs them on as well as the alpha.
    summaryGroup->interactable = false;
    summaryGroup->blocksRaycasts = false;
    body->summaryResultText = Kit::Text(summary, "Result", TextClass::eDisplay);
    body->summaryResultText->node()->SetAnchors({0, 0.1f}, {1, 0.42f});
    // The size adds to the anchor span, so -64 leaves a margin of 32 on each side for the large
    // result text.
    body->summaryResultText->node()->size = {-64, 0};
    Node* rule = Kit::Divider(summary, "Rule");
    rule->SetAnchors({0.12f, 0.46f}, {0.88f, 0.46f});
    rule->size = {0, 12};
    body->summaryScoreText = Kit::Text(summary, "ScoreLine", TextClass::eBody);
    body->summaryScoreText->node()->SetAnchors({0, 0.42f}, {1, 0.6f});
    body->summaryScoreText->node()->size = {0, 0};
    Button* finished = Kit::MakeButton(summary, "SelectFinished", Strings::Get("mission.combat.finished"),
                                       ButtonStyle::ePrimary, "button_accept");
    finished->node()->Place({0.5f, 1.0f}, {0, -36}, {320, Theme::kButtonHeight});
    finished->onClick.Add(body, [self] {
        if (auto* s = self.get()) s->SelectFinished();
    });
    body->summaryRoot = summary;

    // This gives the highlights, score plates and gunfire zones their first rects, so it has to
    // come after all of them exist.
    body->ArrangeTable(2);
    return parts.frame;
}

// Moves the places, not the cards: a card already standing on one must be sent there again by its
// mover. It can be run repeatedly, as every rect is computed afresh from the constants.
void Modal_MissionCombat::ArrangeTable(int machines) {
    // Machine 0 (and its attackers) move to the middle when it fights alone.
    for (int m = 0; m < kMachineViews; ++m) {
        // A lone machine starts at x = 360 - 116 = 244; two start at 64 and 424.
        Box machine = MachineBox(m, machines);
        SetBox(initialKorvanePositions[size_t(m)], machine);
        Ref<Node> highlight = m == 0 ? highlightLeftKorvane : highlightRightKorvane;
        SetBox(highlight, {machine.x - 14, machine.y - 12, machine.w + 28, machine.h + 62});
        if (size_t(m) < korvaneCardScoreText.size())
            if (Label* score = korvaneCardScoreText[size_t(m)].get())
                SetBox(score->node()->parent(), {machine.x + 26, machine.y + 82, machine.w - 52, 126});
        SetBox(korvaneGunfireZones[size_t(m)], {machine.x + 24, machine.y + 30, machine.w - 48, machine.h - 60});
        // The troops' zone stretches from the first combat place to the last staging place, so the
        // fire covers attackers in either row. For machine 0 of two that is x 18 to 342 and y 474
        // to 693, which the inset of 10 turns into 28 to 332 and 484 to 683.
        Box first = AttackerBox(m, machines, 0, kCombatTop);
        Box last = AttackerBox(m, machines, kTroopViews - 1, kStagingTop);
        SetBox(troopGunfireZones[size_t(m)], {first.x + 10, first.y + 10, last.x + last.w - first.x - 20,
                                             last.y + last.h - first.y - 20});
        auto& staging = m == 0 ? attackOneTroopStagingPositions : attackTwoTroopStagingPositions;
        auto& combat = m == 0 ? attackOneTroopCombatPositions : attackTwoTroopCombatPositions;
        for (int i = 0; i < kTroopViews; ++i) {
            SetBox(staging[size_t(i)], AttackerBox(m, machines, i, kStagingTop));
            SetBox(combat[size_t(i)], AttackerBox(m, machines, i, kCombatTop));
        }
    }
}

} // namespace korvane

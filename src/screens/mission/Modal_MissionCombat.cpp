/*
 * Shows a combat mission as a card table: MissionCombat holds the rules, and the code here moves
 * the card views to match. Entry builds the rules object and the views, the intro deals them, and
 * each tap then goes through Forward, which compares the rules before and after it and animates
 * the change. SelectCombat has the rules resolve the whole fight at once, and FightPlayback
 * replays the recorded events from copies of the trackers and hit points taken beforehand. The
 * outcome then leads to the debrief. A mission with no fight due skips all of this and leaves.
 */
#include "screens/mission/Modal_MissionCombat.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/Random.h"
#include "core/Utility.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "screens/mission/GunfireWidget.h"
#include "state/UserDataManager.h"
#include "ui/FTUEHooks.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Strings.h"
#include "ui/kit/Theme.h"
#include "ui/widgets/LocationTarget.h"
#include "ui/widgets/LocationTargetMover.h"

namespace korvane {

namespace {

using Sound = SoundManager::eSoundDefine;
// The base time, in seconds, that fades, moves and the count-down are measured in. Inside the
// GroupOf template the same letter means the type parameter instead.
constexpr float T = Modal_MissionCombat::kInternalBaseTransitionTime;

// A part's own group, or (a label on a plate) the group of the plate it sits on.
CanvasGroup* GroupOf(Node* n) {
    // The node's own group wins. The search goes only one level up, so a group that sits higher is
    // not found and the result is null, which Show ignores.
    if (!n) return nullptr;
    if (CanvasGroup* g = n->GetComponent<CanvasGroup>()) return g;
    return n->parent() ? n->parent()->GetComponent<CanvasGroup>() : nullptr;
}
template <class T>
CanvasGroup* GroupOf(const Ref<T>& r) {
    // A Ref to a Node is used directly, a Ref to a component through the node it sits on. The
    // branch not taken is dropped at compile time, so Node needs no node() method.
    if constexpr (std::is_same_v<T, Node>) return GroupOf(r.get());
    else return r ? GroupOf(r->node()) : nullptr;
}

// Fades a part in or out; a part that is out takes no touch (a hidden button must not catch
// the taps meant for what shows in its place).
void Show(CanvasGroup* g, bool shown, float seconds) {
    if (!g) return;
    // Touch changes at the start of a fade, not at its end, so a part on its way out stops taking
    // taps at once.
    g->interactable = shown;
    g->blocksRaycasts = shown;
    if (seconds <= 0.0f) {
        // A fade still running would go on writing alpha over the value set here, so it is stopped
        // first.
        Tweens::KillTweensOf(g);
        g->alpha = shown ? 1.0f : 0.0f;
    } else {
        Tweens::Fade(g, shown ? 1.0f : 0.0f, seconds);
    }
}

// A card view's own group (the screen's fades; the animations fade the card's inner face).
CanvasGroup* CardGroup(CombatCardController* v) {
    // Null only for a null view: a missing group is added on first use, which is why callers
    // holding a view write to the result without a check.
    if (!v) return nullptr;
    CanvasGroup* g = v->node()->GetComponent<CanvasGroup>();
    return g ? g : v->node()->AddComponent<CanvasGroup>();
}

LocationTargetMover* MoverOf(CombatCardController* v) {
    return v ? v->node()->GetComponent<LocationTargetMover>() : nullptr;
}

void Play(Sound s) { SoundManager::PlaySound(s); }

double Now(const Component* c) { return c->engine() ? c->engine()->time() : 0.0; }

// Gives the troop's place in the tracker, or -1 when it is not there. That place is what
// StagingPosition and CombatPosition are indexed by.
int IndexOf(const std::vector<int>& tracker, int troopSlot) {
    auto it = std::find(tracker.begin(), tracker.end(), troopSlot);
    return it == tracker.end() ? -1 : int(it - tracker.begin());
}

// Maps by distance from eCombat1, so both enums must list the combat overlays in the same order
// without gaps: the value two after eCombat1 in one becomes the value two after it in the other.
eFTUEOverlays OverlayFor(CombatTutorialOverlay o) {
    return eFTUEOverlays(int(eFTUEOverlays::eCombat1) + int(o) - int(CombatTutorialOverlay::eCombat1));
}

} // namespace

// One wait per point, each the gap after the point before it, so Strike adds them up to get
// moments. The gaps shrink by the ramp factor until the floor holds them: were the factor 0.5 and
// the floor 0.2, the ramp would run 1, 0.5, 0.25, 0.2, 0.2. Zero or fewer points give an empty
// list.
std::vector<double> Modal_MissionCombat::CountDownWaits(int points, int phase) {
    std::vector<double> waits;
    double ramp = 1.0;
    const double rate = phase == 1 ? double(T) * double(kScoreBaseRate) : double(T);
    for (int i = 0; i < points; ++i) {
        waits.push_back(rate * ramp);
        ramp = std::max(ramp * double(kScoreRampFactorRate), double(kScoreRampFloor));
    }
    return waits;
}

// ---- Entering and leaving ------------------------------------------------------------------

void Modal_MissionCombat::RefreshOnEachEntry() {
    if (auto* sound = SoundManager::Instance())
        sound->RequestBGMusic("combatBackgroundAudio", SoundManager::eBGMusicStartMode::eAlways);
    // An earlier visit may have left sequences and views behind. The sequences stop first because
    // they work on the views and on _combat, which go next.
    StopSequence(_presentation);
    StopSequence(_heavyFire);
    DestroyViews();
    _combat.reset();
    _fightStarted = _outcomeShown = _leaving = _buttonShown = false;
    _introduced = {false, false};
    _burstsFired = 0;

    _mission = GetPassedInData<InstanceMission>();
    // This must come before the rules object is built. When it returns true _combat stays null,
    // and Forward, SelectCombat and ReorderCardDepth then do nothing.
    if (OpenDebriefInstead()) return;

    _combat = std::make_unique<MissionCombat>(_mission, int(attackOneTroopStagingPositions.size()));
    _fightTrackers = {_combat->attackingOneTracker(), _combat->attackingTwoTracker()};
    if (Label* title = modalTitleText.get()) title->SetText(_mission->title());
    const int machines = _combat->korvaneCount();
    ArrangeTable(machines);

    auto* templates = CombatCardControllerTemplateManager::Instance();
    // The tap handlers below go through this Ref and do nothing when it gives null.
    Ref<Modal_MissionCombat> self = this;
    for (int i = 0; i < machines && templates; ++i) {
        CombatCardController* v = templates->CreateNewAsChild(korvaneParentObject.get(), CardType::Ashgrid);
        if (!v) continue;
        v->node()->SetName("SelectedKorvaneCard");
        v->ConnectAshgrid(_mission->GetAshgridBySlot(i));
        v->onCardSelected.Add(this, [self](CombatCardController* view) {
            if (auto* s = self.get()) s->SelectedKorvaneCard(view);
        });
        if (LocationTargetMover* m = MoverOf(v)) m->SetToLocationTarget(initialKorvanePositions[size_t(i)]);
        CardGroup(v)->alpha = 1.0f;
        // The last hidden machines keep their backs until they are first fought.
        v->RequestShowFrontImmediate(!_combat->korvaneFaceDown(i));
        // The number shown is kept apart from the rules' own, because the rules finish the fight
        // in one call while the display counts down to the result afterwards.
        _shownHitPoints[size_t(i)] = _combat->korvaneCardHitPoints()[size_t(i)];
        _korvaneViews.push_back(v);
    }
    for (int i = 0; i < kTroopViews && templates; ++i) {
        CombatCardController* v = templates->CreateNewAsChild(troopParentObject.get(), CardType::Troop);
        if (!v) continue;
        v->node()->SetName("SelectedCombatantCard");
        v->ConnectTroop(_mission->GetTroopBySlot(i), _mission->GetToolBySlot(i));
        v->onCardSelected.Add(this, [self](CombatCardController* view) {
            if (auto* s = self.get()) s->SelectedCombatantCard(view);
        });
        v->RequestShowFrontImmediate(true);
        CardGroup(v)->alpha = 1.0f;
        // The troop waits at its offscreen place until CombatSequenceIntro tweens it to the
        // onscreen one.
        if (LocationTargetMover* m = MoverOf(v)) m->SetToLocationTarget(initialOffscreenTroopPositions[size_t(i)]);
        _troopViews.push_back(v);
    }
    // The tool views shown beside a picked troop (made on entry: the card templates are not
    // up yet while the screens are built).
    for (size_t t = toolCards.size(); t < initialToolPositions.size() && templates; ++t) {
        CombatCardController* tool = templates->CreateNewAsChild(toolParentObject.get(), CardType::Tool);
        if (!tool) break;
        tool->node()->SetName("SelectedToolCard");
        tool->onCardSelected.Add(this, [self](CombatCardController*) {
            if (auto* s = self.get()) s->SelectedToolCard();
        });
        // Cards and movers are added together, so one index names the same tool in both lists.
        toolCards.push_back(tool);
        toolMovers.push_back(MoverOf(tool));
    }
    for (size_t t = 0; t < toolCards.size(); ++t) {
        if (CombatCardController* tool = toolCards[t].get()) {
            tool->RequestShowFrontImmediate(true);
            CardGroup(tool)->alpha = 1.0f;
            // The tool stays inactive until PresentStartDecision finds that the troop picked up
            // carries one.
            tool->node()->SetActive(false);
        }
        if (LocationTargetMover* m = toolMovers[t].get()) m->SetToLocationTarget(initialToolPositions[t]);
    }

    // What belongs to choosing, fighting or the outcome starts hidden and without touch; the zero
    // seconds make it immediate, so nothing of the last visit is seen fading.
    Show(GroupOf(descriptionText), false, 0);
    Show(GroupOf(troopSelector), false, 0);
    Show(GroupOf(retreatText), false, 0);
    Show(GroupOf(highlightLeftKorvane), false, 0);
    Show(GroupOf(highlightRightKorvane), false, 0);
    Show(GroupOf(combatButton), false, 0);
    for (auto& s : korvaneCardScoreText) Show(GroupOf(s), false, 0);
    Show(GroupOf(summaryRoot), false, 0);
    // SelectCombat and RequestDeactivate turn the table's touch off, so it has to be turned on
    // again here or a second visit would not take taps.
    if (CanvasGroup* g = GroupOf(table)) g->interactable = true;
    if (Label* l = summaryScoreText.get()) l->SetText("");

    ReorderCardDepth();
    _presentation = StartSequence(CombatSequenceIntro());
}

bool Modal_MissionCombat::OpenDebriefInstead() {
    // Only a mission whose fight is due is fought: one already resolved (the game closed
    // after the fight, or this screen came back on top) goes to its debrief, and anything
    // else leaves, so a fight is never resolved twice.
    auto leave = [this](const std::string& why) {
        // Each refusal ends in ReplaceWithDebrief, which decides from the stored state whether a
        // debrief follows or the screen just closes. The returned true tells the entry code to
        // stop.
        Utility::DebugWarning("MissionCombat", why);
        _presentation = StartSequence(ReplaceWithDebrief());
        return true;
    };
    if (!_mission) return leave("no mission to fight");
    MissionState state = _mission->missionState();
    if (state == MissionState::eReadyForDebrief) return leave("the fight of " + _mission->title() + " is over");
    if (state != MissionState::eReadyForAction) return leave(_mission->title() + " has no fight due");
    if (_mission->ashgridCount() <= 0) {
        // No machine met: the mission resolves as the hub resolves it.
        _mission->UpdateForNoCombat();
        return leave(_mission->title() + " met no machine");
    }
    return false;
}

Sequence Modal_MissionCombat::ReplaceWithDebrief() {
    // After the push that brought the screen, so the stack is settled.
    co_await NextFrame{};
    ModalManager* modals = ModalManager::Instance();
    if (!modals) co_return;
    // Pops only while this screen is on top, so another modal that came up during the one-frame
    // wait is not closed by mistake.
    if (modals->topModal() == node()->GetComponent<Modal>()) modals->PopModal();
    // A mission in another state, or no mission, ends with the pop alone and uncovers whatever lay
    // below.
    if (_mission && _mission->storedMissionState() == MissionState::eReadyForDebrief)
        modals->PushModalWithRecord(eModals::eMission_Debrief, _mission);
}

void Modal_MissionCombat::RequestDeactivate() {
    // Only touch is turned off here; the views stay up until ActuallyDeactivate destroys them.
    if (CanvasGroup* g = GroupOf(table)) g->interactable = false;
    if (CanvasGroup* g = GroupOf(summaryRoot)) g->interactable = false;
}

void Modal_MissionCombat::ActuallyDeactivate() {
    // The order is that of the entry code: sequences, views, then the rules. The mission goes too,
    // after which SelectFinished does nothing.
    StopSequence(_presentation);
    StopSequence(_heavyFire);
    DestroyViews();
    _combat.reset();
    _mission.reset();
}

void Modal_MissionCombat::DestroyViews() {
    for (auto& v : _troopViews)
        if (v) v->node()->Destroy();
    for (auto& v : _korvaneViews)
        if (v) v->node()->Destroy();
    _troopViews.clear();
    _korvaneViews.clear();
    for (auto& v : toolCards)
        if (v) v->node()->Destroy();
    // Entry makes tools starting from toolCards.size(), so the emptied list means they are all
    // made again; the movers are cleared with it to keep the indexes matched.
    toolCards.clear();
    toolMovers.clear();
    // Bursts remove themselves when they have played, but those still playing must not be carried
    // over into the next fight.
    for (auto& zone : korvaneGunfireZones)
        if (Node* z = zone.get())
            for (auto& ch : z->children()) ch->Destroy();
    for (auto& zone : troopGunfireZones)
        if (Node* z = zone.get())
            for (auto& ch : z->children()) ch->Destroy();
}

// ---- The deal -----------------------------------------------------------------------------

Sequence Modal_MissionCombat::CombatSequenceIntro() {
    co_await Seconds{0.2};
    SoundManager::PlaySound("Korvane_ashgrid_VO_begin");
    for (size_t i = 0; i < _korvaneViews.size(); ++i) {
        CombatCardController* v = _korvaneViews[i].get();
        if (!v) continue;
        float l = v->TriggerAnimation(eCombatCardAnimation::KorvaneEntrance);
        // The card shows the hit points copied on entry, the same numbers the count-down starts
        // from if no fight has changed them.
        v->SetHitPoints(_shownHitPoints[i]);
        // Half the animation's length, so the next machine starts while this one is still moving.
        co_await Seconds{l / 2};
    }
    co_await Seconds{1.0};
    // One sound for each troop view, found by the same index. If kTroopViews changes, this list
    // must change too: a smaller count does not compile, and a larger one leaves the extra entries
    // at zero.
    static const Sound deals[kTroopViews] = {Sound::combat_troop_deal_1, Sound::combat_troop_deal_2,
                                             Sound::combat_troop_deal_3, Sound::combat_troop_deal_4,
                                             Sound::combat_troop_deal_5};
    for (size_t i = 0; i < _troopViews.size(); ++i) {
        CombatCardController* v = _troopViews[i].get();
        if (!v) continue;
        float l = v->TriggerAnimation(eCombatCardAnimation::TroopEntrance);
        // The move takes a quarter of the animation and the next card waits for half, so a card
        // has arrived before the next sets out: with a 2 second animation, after 0.5 seconds
        // against 1.
        if (LocationTargetMover* m = MoverOf(v)) m->TweenToLocationTarget(initialOnscreenTroopPositions[i], l / 4);
        Play(deals[i]);
        co_await Seconds{l / 2};
    }
    co_await Seconds{1.0};
    // Counted before FinishIntro, so that only the overlays it adds are shown by the call after
    // it.
    size_t overlays = _combat->tutorialOverlays().size();
    _combat->FinishIntro();
    ShowNewTutorialOverlays(overlays);
    BeginWaitingForSelections();
}

void Modal_MissionCombat::BeginWaitingForSelections() {
    Show(GroupOf(descriptionText), true, T);
    Show(GroupOf(troopSelector), true, T);
    // There but not yet offered: it shows once every machine has an attacker.
    if (Button* b = combatButton.get()) b->node()->SetActive(true);
}

// ---- Orders -------------------------------------------------------------------------------

Modal_MissionCombat::Picture Modal_MissionCombat::TakePicture() const {
    // Holds what Forward compares. It reads _combat unchecked, so the caller must have made sure
    // that the rules object exists.
    Picture p;
    p.phase = _combat->combatPhase();
    p.deciding = _combat->decidingTroopSlot();
    p.trackers = {_combat->attackingOneTracker(), _combat->attackingTwoTracker()};
    p.overlays = _combat->tutorialOverlays().size();
    return p;
}

// The rules alone decide whether a tap counts, and the screen learns the result by comparing
// pictures taken before and after it. Going from waiting to deciding means a troop was picked up,
// and the way back means the decision was made. A tap that leaves the phase as it was moves no
// card, though it may still bring a tutorial overlay.
void Modal_MissionCombat::Forward(const std::function<void()>& tap) {
    if (!_combat || _fightStarted) return;
    Picture before = TakePicture();
    tap();
    Picture after = TakePicture();
    // The slot is read from the picture taken while the troop was held: the later one when it is
    // picked up, the earlier one when it is put down.
    if (before.phase == eCombatPhases::eWaitingForSelections && after.phase == eCombatPhases::eDecidingOnCard)
        PresentStartDecision(after.deciding);
    else if (before.phase == eCombatPhases::eDecidingOnCard && after.phase == eCombatPhases::eWaitingForSelections)
        PresentCarryOut(before.deciding);
    ShowNewTutorialOverlays(before.overlays);
}

void Modal_MissionCombat::SelectedCombatantCard(CombatCardController* view) {
    auto it = std::find_if(_troopViews.begin(), _troopViews.end(),
                           [view](const Ref<CombatCardController>& v) { return v.get() == view; });
    if (it == _troopViews.end()) return;
    // A view's index in its list is the slot passed to the rules, so the order of _troopViews must
    // stay that of the mission's slots.
    int slot = int(it - _troopViews.begin());
    Forward([&] { _combat->ChooseCombatant(slot); });
}

void Modal_MissionCombat::SelectedKorvaneCard(CombatCardController* view) {
    auto it = std::find_if(_korvaneViews.begin(), _korvaneViews.end(),
                           [view](const Ref<CombatCardController>& v) { return v.get() == view; });
    if (it == _korvaneViews.end()) return;
    // Likewise, the index in _korvaneViews is the machine's slot in the rules.
    int slot = int(it - _korvaneViews.begin());
    Forward([&] { _combat->ChooseKorvane(slot); });
}

void Modal_MissionCombat::SelectedToolCard() {
    Forward([&] { _combat->SelectedToolCard(); });
}

void Modal_MissionCombat::SelectedHand() {
    Forward([&] { _combat->SelectedHand(); });
}

void Modal_MissionCombat::ShowHighlight(int machineSlot, const std::string& text, float alpha, float seconds) {
    Ref<Node> h = machineSlot == 0 ? highlightLeftKorvane : highlightRightKorvane;
    Ref<Label> word = machineSlot == 0 ? leftKorvaneText : rightKorvaneText;
    // An empty text keeps the word already there, so a highlight that fades out does not go blank
    // before it is gone.
    if (Label* l = word.get(); l && !text.empty()) l->SetText(text);
    // Only alpha changes. The touch flags stay off, as the entry code set them through Show, so a
    // lit highlight does not catch taps.
    if (CanvasGroup* g = GroupOf(h)) {
        if (seconds <= 0) {
            Tweens::KillTweensOf(g);
            g->alpha = alpha;
        } else {
            Tweens::Fade(g, alpha, seconds);
        }
    }
}

void Modal_MissionCombat::PresentStartDecision(int troopSlot) {
    // A negative slot becomes a very large size_t, so this one test turns away -1 as well as a
    // slot past the end.
    CombatCardController* v = size_t(troopSlot) < _troopViews.size() ? _troopViews[size_t(troopSlot)].get() : nullptr;
    if (!v) return;
    for (int m = 0; m < _combat->korvaneCount(); ++m) ShowHighlight(m, Strings::Get("mission.combat.attack"), 1.0f, T);
    Play(Sound::combat_troopassign_select);
    float l = v->TriggerAnimation(eCombatCardAnimation::TroopPlace);
    // The move lasts as long as the animation, so the two end together.
    if (LocationTargetMover* m = MoverOf(v)) m->TweenToLocationTarget(decisionTroopPosition, l);
    // The attackers behind the one taken out move up a place.
    MoveAttackersToStaging(T);
    ReorderCardDepth();
    // The tool is put at its start without a tween, so it slides in from there even when its last
    // way back was cut short.
    if (!toolMovers.empty())
        if (LocationTargetMover* m = toolMovers[0].get()) m->SetToLocationTarget(initialToolPositions[0]);
    if (!toolCards.empty())
        if (CombatCardController* tool = toolCards[0].get()) {
            auto card = _mission->GetToolBySlot(troopSlot);
            // A troop without a tool leaves the view inactive, so no card of an earlier troop
            // shows beside it.
            tool->node()->SetActive(card != nullptr);
            if (card) {
                tool->ConnectTool(card);
                tool->node()->SetAsLastSibling();
                if (LocationTargetMover* m = toolMovers[0].get()) m->TweenToLocationTarget(decisionToolPositions[0], T);
            }
        }
    FadeDownHand(T);
}

void Modal_MissionCombat::PresentCarryOut(int troopSlot) {
    CombatCardController* v = size_t(troopSlot) < _troopViews.size() ? _troopViews[size_t(troopSlot)].get() : nullptr;
    if (!toolMovers.empty())
        if (LocationTargetMover* m = toolMovers[0].get()) m->TweenToLocationTarget(initialToolPositions[0], T);
    FadeUpHand(T);
    if (v) {
        float l = v->TriggerAnimation(eCombatCardAnimation::TroopPlace);
        // The rules have already placed the troop, so its status says where the view must go: to
        // machine 0, to machine 1, or with -1 back to its own place in the hand.
        TroopSelectionStatus st = _combat->troopSelectionStatus(troopSlot);
        int machine = st == TroopSelectionStatus::eAttackOne ? 0 : st == TroopSelectionStatus::eAttackTwo ? 1 : -1;
        if (machine >= 0) {
            // The place in the tracker picks the staging target. With a tracker of 3, 1, troop 1
            // is at place 1 and goes to the second target of that machine.
            int place = IndexOf(_combat->tracker(machine), troopSlot);
            if (LocationTargetMover* m = MoverOf(v)) m->TweenToLocationTarget(StagingPosition(machine, place), l);
            Play(Sound::combat_troopassign_place);
        } else {
            if (LocationTargetMover* m = MoverOf(v))
                m->TweenToLocationTarget(initialOnscreenTroopPositions[size_t(troopSlot)], l);
            Play(Sound::combat_troopassign_deselect);
        }
    }
    ReorderCardDepth();
    // A decision can give the last free machine its attacker or take one away, so the button is
    // worked out anew after each.
    UpdateCombatButton();
}

void Modal_MissionCombat::MoveAttackersToStaging(float seconds) {
    for (int m = 0; m < _combat->korvaneCount(); ++m) {
        const auto& tracker = _combat->tracker(m);
        for (int place = 0; place < int(tracker.size()); ++place) {
            int slot = tracker[size_t(place)];
            // Entries below 0 name no troop. They keep their place in the count, so the attackers
            // after them still go to their own targets.
            if (slot < 0 || size_t(slot) >= _troopViews.size()) continue;
            if (LocationTargetMover* mover = MoverOf(_troopViews[size_t(slot)].get()))
                mover->TweenToLocationTarget(StagingPosition(m, place), seconds);
        }
    }
}

// Null when the layout has no target at that place, which covers the -1 from IndexOf. A machine
// slot other than 0 reads the second list.
const LocationTarget* Modal_MissionCombat::StagingPosition(int machineSlot, int attackSlot) const {
    const auto& list = machineSlot == 0 ? attackOneTroopStagingPositions : attackTwoTroopStagingPositions;
    return attackSlot >= 0 && size_t(attackSlot) < list.size() ? list[size_t(attackSlot)].get() : nullptr;
}

// The same lookup as for staging, but over the targets that attackers step up to in FightPlayback.
const LocationTarget* Modal_MissionCombat::CombatPosition(int machineSlot, int attackSlot) const {
    const auto& list = machineSlot == 0 ? attackOneTroopCombatPositions : attackTwoTroopCombatPositions;
    return attackSlot >= 0 && size_t(attackSlot) < list.size() ? list[size_t(attackSlot)].get() : nullptr;
}

void Modal_MissionCombat::FadeHand(float target, float dt) {
    for (size_t s = 0; s < _troopViews.size(); ++s) {
        // Troops already set against a machine keep their brightness; only the hand fades.
        if (_combat->troopSelectionStatus(int(s)) != TroopSelectionStatus::eUnselected) continue;
        if (CanvasGroup* g = CardGroup(_troopViews[s].get())) Tweens::Fade(g, target, dt);
    }
    // The one picked up is never dimmed with the hand.
    int deciding = _combat->decidingTroopSlot();
    if (deciding >= 0 && size_t(deciding) < _troopViews.size())
        if (CanvasGroup* g = CardGroup(_troopViews[size_t(deciding)].get())) Tweens::Fade(g, 1.0f, dt);
}

void Modal_MissionCombat::ReorderCardDepth() {
    if (!_combat) return;
    // Back to front: machine 1's attackers, machine 0's, then the hand, then the troop
    // picked up; a later slot in front of an earlier one.
    std::vector<std::pair<int, int>> order; // (rank, slot)
    for (int s = 0; s < int(_troopViews.size()); ++s) {
        TroopSelectionStatus st = _combat->troopSelectionStatus(s);
        int group = 2, place = s;
        if (st == TroopSelectionStatus::eAttackOne || st == TroopSelectionStatus::eAttackTwo ||
            st == TroopSelectionStatus::eDead) {
            // Once the fight has started the lookup uses the trackers copied before it, which
            // still list the attackers as they were placed. A troop not found with machine 0 is
            // taken to be machine 1's.
            int m = IndexOf(_fightStarted ? _fightTrackers[0] : _combat->tracker(0), s) >= 0 ? 0 : 1;
            group = m == 0 ? 1 : 0;
            place = IndexOf(_fightStarted ? _fightTrackers[size_t(m)] : _combat->tracker(m), s);
        } else if (st == TroopSelectionStatus::eCloseup) {
            group = 3;
        }
        // The group counts in hundreds and the place orders cards within it. Machine 1's second
        // attacker gets 1, machine 0's first gets 100, hand slot 4 gets 204 and a picked troop in
        // slot 2 gets 302. Places must stay below 100 for the groups not to mix.
        order.emplace_back(group * 100 + place, s);
    }
    std::sort(order.begin(), order.end());
    // Each card in turn moves to the end of its siblings, so the highest rank finishes last and is
    // drawn in front.
    for (auto& [rank, slot] : order)
        if (CombatCardController* v = _troopViews[size_t(slot)].get()) v->node()->SetAsLastSibling();
}

void Modal_MissionCombat::ShowCombatButton(bool show) {
    // Repeating the current state does nothing, so the fades are not started again after each
    // decision.
    if (show == _buttonShown) return;
    // SelectCombat checks this flag as well, so a tap on the button counts only while the button
    // is offered.
    _buttonShown = show;
    Show(GroupOf(descriptionText), !show, T);
    Show(GroupOf(troopSelector), !show, T);
    Show(GroupOf(retreatText), show, T);
    Show(GroupOf(combatButton), show, T);
}

void Modal_MissionCombat::UpdateCombatButton() {
    int one = 0, two = 0, attacked = 0, attackers = 0;
    _combat->CountAttackersHelper(one, two, attacked, attackers);
    const int machines = _combat->korvaneCount();
    // With two machines and every attacker on the first, attacked is 1: machine 1's highlight
    // fades out and the button stays hidden. Only when no machine is left over are all of them
    // marked as targeted and the button shown.
    if (attacked < machines) {
        if (one == 0) ShowHighlight(0, "", 0.0f, T);
        if (two == 0) ShowHighlight(1, "", 0.0f, T);
        ShowCombatButton(false);
    } else {
        for (int m = 0; m < machines; ++m) ShowHighlight(m, Strings::Get("mission.combat.targeted"), 1.0f, T);
        ShowCombatButton(true);
    }
}

// `from` is the number of overlays before the change, so only later ones are shown: from 1 with
// three in the list shows entries 1 and 2.
void Modal_MissionCombat::ShowNewTutorialOverlays(size_t from) {
    if (!_combat) return;
    const auto& overlays = _combat->tutorialOverlays();
    for (size_t i = from; i < overlays.size(); ++i) FTUEHooks::ShowFTUE(OverlayFor(overlays[i]));
}

// ---- The fight ----------------------------------------------------------------------------

void Modal_MissionCombat::SelectCombat() {
    // Turns away a tap before the rules exist, a second tap after the fight has begun, and a tap
    // while the button is hidden.
    if (!_combat || _fightStarted || !_buttonShown) return;
    // Copied before the rules fight, because the playback needs the attackers and hit points as
    // they stood at the start, not at the end.
    std::array<std::vector<int>, 2> trackers = {_combat->attackingOneTracker(), _combat->attackingTwoTracker()};
    std::array<int, 2> hitPoints = {_combat->korvaneCardHitPoints()[0], _combat->korvaneCardHitPoints()[1]};
    size_t overlays = _combat->tutorialOverlays().size();
    // The rules fight it out and record the outcome on the mission; the screen then shows it.
    bool started = _combat->SelectCombat();
    ShowNewTutorialOverlays(overlays);
    // When the rules refuse, the table stays open for orders; only a new tutorial overlay may have
    // appeared.
    if (!started) return;
    // From here on Forward ignores card taps and ReorderCardDepth reads the copied trackers.
    _fightStarted = true;
    _fightTrackers = trackers;
    _shownHitPoints = hitPoints;
    // Kept at once: a game closed during the show comes back to the debrief of this fight,
    // not to a fight that could be fought again.
    Save();
    onStartCombatSelected.Invoke();
    if (CanvasGroup* g = GroupOf(table)) g->interactable = false;
    // ShowCombatButton(false) is not used here, since it would also bring the description and the
    // troop selector back.
    if (CanvasGroup* g = GroupOf(combatButton)) {
        Tweens::Fade(g, 0.0f, T);
        g->interactable = false;
        g->blocksRaycasts = false;
    }
    StopSequence(_presentation);
    _presentation = StartSequence(FightPlayback());
}

void Modal_MissionCombat::Save() {
    if (UserDataManager* m = UserDataManager::Instance()) m->SaveLocalSave();
}

Sequence Modal_MissionCombat::FightPlayback() {
    // 1. Nothing more to choose.
    Show(GroupOf(highlightLeftKorvane), false, 0);
    Show(GroupOf(highlightRightKorvane), false, 0);
    Show(GroupOf(troopSelector), false, 0);
    Show(GroupOf(retreatText), false, 0);
    co_await Seconds{T};

    // This refers to a list inside _combat, so _combat must outlive the sequence. Entry and
    // deactivation both stop the sequence before they reset it.
    const auto& events = _combat->events();
    // 2. The troops kept back leave.
    for (const auto& e : events) {
        if (e.kind != CombatEvent::Kind::eRetreated) continue;
        CombatCardController* v = _troopViews[size_t(e.troopSlot)].get();
        if (!v) continue;
        float l = v->TriggerAnimation(eCombatCardAnimation::TroopRetreat);
        // The fade takes the whole animation while the next troop starts after half of it, so the
        // retreats overlap.
        Tweens::Fade(CardGroup(v), 0.0f, l);
        co_await Seconds{l / 2};
    }
    co_await Seconds{T};

    // 3. The attackers step up, machine 0's from the last to the first, then machine 1's.
    for (int m = 0; m < _combat->korvaneCount(); ++m) {
        const auto& tracker = _fightTrackers[size_t(m)];
        for (int place = int(tracker.size()) - 1; place >= 0; --place) {
            int slot = tracker[size_t(place)];
            if (slot < 0) continue;
            CombatCardController* v = _troopViews[size_t(slot)].get();
            if (!v) continue;
            float l = v->TriggerAnimation(eCombatCardAnimation::TroopPlace);
            if (LocationTargetMover* mover = MoverOf(v)) mover->TweenToLocationTarget(CombatPosition(m, place), l);
            co_await Seconds{l / 2};
        }
        co_await Seconds{T / 2};
    }
    co_await Seconds{T};

    // 4 to 7, as the rules fought it.
    for (size_t i = 0; i < events.size(); ++i) {
        // Strike and Destroyed take the event by reference and wait several times; this copy lives
        // in the sequence until they are done.
        const CombatEvent e = events[i];
        // The first phase 1 event of a machine enters here whatever its kind, so the hit points
        // come up once, before anything else is played for it. The range check also passes over
        // events that name no machine.
        if (e.phase == 1 && e.machineSlot >= 0 && e.machineSlot < int(_korvaneViews.size()) &&
            !_introduced[size_t(e.machineSlot)]) {
            // A machine's turn in the first round: face down ones show themselves, then its
            // hit points come up.
            _introduced[size_t(e.machineSlot)] = true;
            CombatCardController* machine = _korvaneViews[size_t(e.machineSlot)].get();
            if (e.kind == CombatEvent::Kind::eRevealed && machine) {
                Play(Sound::combat_ashgrid_reveal);
                // The front is asked for before the animation starts, so that the request is in
                // place when the flip tag comes. The immediate call after the wait then makes sure
                // the front shows in any case.
                machine->RequestShowFrontOnNextFlipTag(true);
                float l = machine->TriggerAnimation(eCombatCardAnimation::KorvaneReveal);
                co_await Seconds{2 * l};
                machine->RequestShowFrontImmediate(true);
            }
            if (Label* caption = korvaneCardScoreText[size_t(e.machineSlot)].get())
                caption->SetText(Strings::Get("mission.combat.score.hitpoints"));
            // The troop score labels carry the number for whichever caption is up: the hit points
            // here, the damage in Strike.
            UpdateTroopScoreTextForScore(_shownHitPoints[size_t(e.machineSlot)]);
            Show(GroupOf(korvaneCardScoreText[size_t(e.machineSlot)]), true, T);
            co_await Seconds{2 * T};
        }
        switch (e.kind) {
        case CombatEvent::Kind::eStrike: co_await Strike(e); break;
        case CombatEvent::Kind::eDestroyed: co_await Destroyed(e); break;
        case CombatEvent::Kind::eGloat: {
            std::vector<int> dying;
            // The kills directly after a gloat are gathered up to the first event of another kind,
            // so one gloat covers them all. For gloat, killed 1, killed 3, strike, the list is 1,
            // 3.
            for (size_t k = i + 1; k < events.size() && events[k].kind == CombatEvent::Kind::eKilled; ++k)
                dying.push_back(events[k].troopSlot);
            co_await AshgridGloat(e.machineSlot, e.troopSlot);
            co_await Killed(e.phase, dying);
            break;
        }
        // Killed events gathered by a gloat pass through here again and do nothing. Retreats were
        // shown in step 2, and a reveal belongs to the machine's introduction above.
        default: break;
        }
    }
    ShowOutcome();
}

Sequence Modal_MissionCombat::Strike(const CombatEvent& e) {
    CombatCardController* troop = _troopViews[size_t(e.troopSlot)].get();
    CombatCardController* machine = _korvaneViews[size_t(e.machineSlot)].get();
    const size_t side = size_t(e.machineSlot);
    // Without a troop view the length is 0 and the strike goes on, since the machine's hit points
    // must still come down.
    float l = troop ? troop->TriggerAnimation(eCombatCardAnimation::TroopAttack) : 0.0f;
    // Started but not awaited, so the shots run beside the attack animation and the recoil can
    // come at its middle.
    StartSequence(Gunfire(korvaneGunfireZones[side], l));
    co_await Seconds{l / 2};
    if (machine) machine->TriggerAnimation(eCombatCardAnimation::KorvaneHit);
    if (Label* caption = korvaneCardScoreText[side].get())
        caption->SetText(Strings::Get("mission.combat.score.damage"));
    UpdateTroopScoreTextForScore(e.damage);
    Show(GroupOf(korvaneCardScoreText[side]), true, T);
    co_await Seconds{T};

    // The count-down: the strike's damage ticks off the machine's hit points, faster and
    // faster. Points whose moment has come within one frame go down together.
    int damage = e.damage;
    int hitPoints = _shownHitPoints[side];
    // No more ticks than the machine has hit points, so these stop at 0 while the damage keeps the
    // rest: 7 damage on 5 hit points ticks 5 times and leaves the damage text at 2.
    const int points = std::min(damage, hitPoints);
    const std::vector<double> waits = CountDownWaits(points, e.phase);
    // Every moment is counted from this one start and not from the last frame, so late frames do
    // not add up to a slower count-down. Waits of 0.5 and 0.25 fall due at 0.5 and 0.75 seconds.
    const double start = Now(this);
    double due = 0.0;
    int p = 0;
    while (p < points) {
        due += waits[size_t(p)];
        // The tiny allowance lets a moment count as reached when rounding has put it just above
        // the clock.
        const double moment = start + due - 1e-9;
        // Named, not a braced temporary: g++ 12 destroys an awaited temporary twice, and a
        // condition too large for std::function's own buffer is then freed twice.
        Until pointDue{[this, moment] { return Now(this) >= moment; }};
        co_await pointDue;
        --damage, --hitPoints, ++p;
        // With waits of 0.02 and a frame 0.05 seconds after the start, the point due at 0.02 ended
        // the wait, this loop takes the one due at 0.04, and the one due at 0.06 is left for
        // later. One sound and one text change then serve both.
        while (p < points && Now(this) >= start + due + waits[size_t(p)] - 1e-9) {
            due += waits[size_t(p)];
            --damage, --hitPoints, ++p;
        }
        Play(Sound::combat_hp_countdown);
        UpdateTroopScoreTextForScore(damage);
        if (machine) machine->SetHitPoints(hitPoints);
    }
    if (hitPoints != e.hitPointsAfter)
        Utility::DebugWarning("MissionCombat", "the count-down ended at " + std::to_string(hitPoints) +
                                                   " hit points, the fight at " + std::to_string(e.hitPointsAfter));
    // The value the rules recorded wins over the counted one, so the next strike on this machine
    // starts from the right number even after a mismatch.
    _shownHitPoints[side] = e.hitPointsAfter;
    if (machine) machine->SetHitPoints(e.hitPointsAfter);
    Show(GroupOf(korvaneCardScoreText[side]), false, T);
    co_await Seconds{2 * T};
}

Sequence Modal_MissionCombat::Destroyed(const CombatEvent& e) {
    const size_t side = size_t(e.machineSlot);
    CombatCardController* machine = _korvaneViews[side].get();
    if (!machine) co_return;
    // Replaces the number that the last strike left on the card.
    if (Label* hp = machine->hitPointsText.get()) hp->SetText(Strings::Get("mission.combat.dead"));
    float l = machine->TriggerAnimation(eCombatCardAnimation::KorvaneDeath);
    Play(Sound::combat_death_ashgrid);
    // In phase 1 the machine's card stays on the table after its death; in a later phase it fades
    // away.
    if (e.phase == 1) {
        co_await Seconds{l};
        // Half a beat for each attacker of this machine: three of them hold the scene for 1.5
        // times T before the closing wait.
        for (int slot : _fightTrackers[side])
            if (slot >= 0) co_await Seconds{T / 2};
        co_await Seconds{T};
        Show(GroupOf(korvaneCardScoreText[side]), false, T);
    } else {
        // The fade begins halfway and takes the other half, so the card is gone when the animation
        // ends.
        co_await Seconds{l / 2};
        Tweens::Fade(CardGroup(machine), 0.0f, l / 2);
        co_await Seconds{T / 2};
        Show(GroupOf(korvaneCardScoreText[side]), false, T);
        co_await Seconds{T};
    }
}

Sequence Modal_MissionCombat::Killed(int phase, std::vector<int> troopSlots) {
    // Two passes, so that every troop is hit before the first one dies. The list is taken by value
    // and stays with the sequence through its waits.
    for (int slot : troopSlots) {
        CombatCardController* v = _troopViews[size_t(slot)].get();
        if (!v) continue;
        float l = v->TriggerAnimation(eCombatCardAnimation::TroopHit);
        co_await Seconds{l / 2};
    }
    for (int slot : troopSlots) {
        CombatCardController* v = _troopViews[size_t(slot)].get();
        if (!v) continue;
        float l = v->TriggerAnimation(eCombatCardAnimation::TroopDeath);
        Play(Sound::combat_death_troop);
        co_await Seconds{l / 2};
        // In phase 2 the fade lasts the whole length, so half of it is still to run when the next
        // troop's death begins; otherwise it ends with this troop's last wait.
        Tweens::Fade(CardGroup(v), 0.0f, phase == 2 ? l : l / 2);
        co_await Seconds{l / 2};
    }
}

Sequence Modal_MissionCombat::AshgridGloat(int korvaneSlot, int troopSlot) {
    CombatCardController* machine =
        size_t(korvaneSlot) < _korvaneViews.size() ? _korvaneViews[size_t(korvaneSlot)].get() : nullptr;
    if (!machine) co_return;
    LocationTargetMover* mover = MoverOf(machine);
    if (mover) mover->TweenToLocationTarget(korvaneGloatPosition, kGloatMoveSeconds);
    // In front of every card on the table while it gloats.
    Node* layer = korvaneParentObject.get();
    // Siblings are drawn within their layer, so the machines' whole layer has to move to the
    // tools' depth. Its old index is kept to put it back after the gloat.
    const int restingDepth = layer ? layer->GetSiblingIndex() : 0;
    if (layer && toolParentObject) layer->SetSiblingIndex(toolParentObject->GetSiblingIndex());
    machine->node()->SetAsLastSibling();
    co_await Seconds{kGloatMoveSeconds};

    const float length = machine->ShowSkeletalGloatAnimation();
    const double start = Now(this);
    // A slot without a zone gives an empty Ref, for which OneGunfire makes no burst while the
    // gloat plays on.
    Ref<Node> zone = size_t(troopSlot) < troopGunfireZones.size() ? troopGunfireZones[size_t(troopSlot)] : Ref<Node>{};
    StopSequence(_heavyFire);
    _heavyFire = StartSequence(Gunfire_HeavyNoAudio(zone));
    while (Now(this) - start < length) {
        Sound shot = Utility::PickOne(Sound::combat_gunfire_1_single, Sound::combat_gunfire_1, Sound::combat_gunfire_2);
        SoundWait wait = SoundManager::PlaySoundAndGetWait(shot);
        // At least one frame passes in each round, so a sound that is finished at once cannot keep
        // the loop turning without the clock moving.
        co_await NextFrame{};
        // The shots sound one after another while the gloat lasts; the gloat does not wait
        // for the last shot to fade.
        auto shotDone =
            Until::Held([this, wait, start, length] { return wait.Finished() || Now(this) - start >= length; });
        co_await shotDone;
    }
    // The heavy fire has no end of its own, so it is stopped here, before the machine goes back to
    // its place.
    StopSequence(_heavyFire);
    if (mover) mover->TweenToLocationTarget(initialKorvanePositions[size_t(korvaneSlot)], kGloatMoveSeconds);
    // The layer is looked up again after the waits instead of using the pointer taken before them.
    if (Node* back = korvaneParentObject.get()) back->SetSiblingIndex(restingDepth);
}

void Modal_MissionCombat::ShowOutcome() {
    _outcomeShown = true;
    // Any result other than eWon is shown as a loss.
    const bool won = _combat->result() == MissionTeamResult::eWon;
    if (Label* l = summaryResultText.get()) {
        l->SetText(Strings::Get(won ? "mission.combat.won" : "mission.combat.lost"));
        l->SetColor(won ? Theme::kGood : Theme::kDanger);
    }
    if (Label* l = summaryScoreText.get()) l->SetText("");
    if (Node* s = summaryRoot.get()) s->SetAsLastSibling();
    Show(GroupOf(summaryRoot), true, T);
    if (!won) SoundManager::PlaySound("Korvane_ashgrid_VO_terminated");
    else if (_combat->killedSlots().empty()) SoundManager::PlaySound("Korvane_ashgrid_VO_survived");
    else SoundManager::PlaySound("Korvane_ashgrid_VO_casualties");
}

void Modal_MissionCombat::SelectFinished() {
    // Once, and only from the outcome: the debrief opens one time.
    if (!_outcomeShown || _leaving || !_mission) return;
    // Set before the push, so a second tap that comes while the debrief opens is turned away.
    _leaving = true;
    // _combat needs no check of its own: _outcomeShown is set only after a fight, and wherever
    // _combat is reset, either that flag or _mission is cleared as well.
    _combat->SelectFinished();
    if (CanvasGroup* g = GroupOf(summaryRoot)) g->interactable = false;
    if (ModalManager* modals = ModalManager::Instance())
        modals->PushModalWithRecord(eModals::eMission_Debrief, _mission);
}

void Modal_MissionCombat::UpdateTroopScoreTextForScore(int troopScore) {
    for (auto& l : troopCardScoreText)
        if (Label* label = l.get()) label->SetText(std::to_string(troopScore));
}

// ---- Gunfire ------------------------------------------------------------------------------

void Modal_MissionCombat::OneGunfire(Node* zone) {
    GunfireWidget* burstTemplate = gunfireWidget.get();
    if (!zone || !burstTemplate) return;
    const Vec2 size = zone->RectSize();
    // Measured from the zone's centre, to which the burst is anchored: a zone of 100 by 60 gives x
    // from -50 to 50 and y from -30 to 30.
    Vec2 at{Random::PresentationRange(-size.x / 2, size.x / 2), Random::PresentationRange(-size.y / 2, size.y / 2)};
    GunfireWidget* burst = GunfireWidget::Build(zone, "Burst");
    Node* n = burst->node();
    n->Place({0.5f, 0.5f}, at, {0, 0});
    const float k = Random::PresentationRange(0.8f, 1.2f);
    // The template lends only its scale; the burst itself is built new. A template scale of 2
    // gives bursts between 1.6 and 2.4.
    const Vec2 base = burstTemplate->node()->localScale;
    n->localScale = {base.x * k, base.y * k};
    // Build leaves the node inactive, so it is switched on before BeginPlay starts the animation
    // and the sequence that removes it.
    n->SetActive(true);
    burst->BeginPlay();
    ++_burstsFired;
}

Sequence Modal_MissionCombat::Gunfire(Ref<Node> zone, float timeForFire) {
    const double start = Now(this);
    // The time is checked after each shot, so even a length of 0 fires once, and the last shot may
    // come a little after the time is up.
    do {
        co_await Seconds{Random::PresentationRange(0.05f, 0.2f)};
        OneGunfire(zone.get());
        Play(Sound::combat_gunfire_1_single);
    } while (Now(this) - start < timeForFire);
}

Sequence Modal_MissionCombat::Gunfire_HeavyNoAudio(Ref<Node> zone) {
    // Runs until it is stopped, so whoever starts it must keep the handle, as AshgridGloat does in
    // _heavyFire.
    for (;;) {
        co_await Seconds{Random::PresentationRange(0.005f, 0.03f)};
        OneGunfire(zone.get());
    }
}

} // namespace korvane

/*
 * Plays back how a mission ended for each troop and machine, then hands out the reward and leaves.
 * Entry clears the last visit, deals the cards and either runs the timed PresentDebrief or, for a
 * mission already finished, puts everything in its end position with SettleAtOnce. Both paths sort
 * cards by the stored individual results and end in ShowExit, which arms the button. Pressing it
 * completes the mission and saves before the next screen is chosen. The pack's key and the story
 * flag outlast a return to the same mission, so a second press can continue from the story to the
 * pack.
 */
#include "screens/mission/Modal_MissionDebrief.h"

#include "audio/SoundManager.h"
#include "content/CardDB.h"
#include "core/Utility.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "rules/CardPack.h"
#include "rules/DebriefRewards.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "state/UserDataManager.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerTemplateManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/LocationTarget.h"
#include "ui/widgets/LocationTargetMover.h"

namespace korvane {

namespace {

using Sound = SoundManager::eSoundDefine;
constexpr float kW = 720.0f, kH = 1280.0f;

struct Box {
    float x, y, w, h;
};

// The rect becomes anchor fractions with no size or offset of its own, so it is right only when
// the parent fills the screen.
void SetBox(Node* n, Box b) {
    n->SetAnchors({b.x / kW, b.y / kH}, {(b.x + b.w) / kW, (b.y + b.h) / kH});
    n->size = {0, 0};
    n->anchoredPosition = {0, 0};
    n->pivot = {0.5f, 0.5f};
}

LocationTarget* Place(Node* places, const std::string& name, Box b) {
    Node* n = places->CreateChild(name);
    SetBox(n, b);
    return n->AddComponent<LocationTarget>();
}

// Three rows of five, fell back over lost over home, with the machines above and the team
// as it came back below.
constexpr float kRowCardW = 112, kRowCardH = 140, kRowStep = 128, kRowLeft = (kW - (4 * kRowStep + kRowCardW)) / 2;
// Rows are 214 apart: 140 for the card and 74 for the name and the tray edges. The first tray ends
// at 410 + 148 = 558, and the next row's name starts at 624 - 52 = 572.
constexpr float kRetreatedTop = 410, kDeadTop = 624, kLivedTop = 838;
constexpr float kLabelH = 40;
// kRowLeft works out at 48, so place 3 starts at 48 + 3 x 128 = 432 and the fifth card ends at
// 672, 48 from the right edge.
Box RowBox(int i, float top) { return {kRowLeft + kRowStep * float(i), top, kRowCardW, kRowCardH}; }

// A null card gives a null mover, and so does a card without one; callers test the result before
// moving anything.
LocationTargetMover* MoverOf(CombatCardController* v) { return v ? v->node()->GetComponent<LocationTargetMover>() : nullptr; }

// The lost are shown a little faded.
constexpr float kLostAlpha = 0.62f;
// The card must not be null. The group is added on first use and reused afterwards, so repeated
// calls don't stack groups.
CanvasGroup* DimOf(CombatCardController* v) {
    CanvasGroup* g = v->node()->GetComponent<CanvasGroup>();
    return g ? g : v->node()->AddComponent<CanvasGroup>();
}

} // namespace

// Leaves the rows, names and button visible. RefreshOnEachEntry hides them, so it has to run
// before the screen is seen.
Modal* Modal_MissionDebrief::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eMission_Debrief, Strings::Get("mission.debrief.header"), {}, true);
    auto* body = parts.root->AddComponent<Modal_MissionDebrief>();
    Ref<Modal_MissionDebrief> self = body;
    Node* panel = parts.panel;

    Label* subtitle = Kit::Text(panel, "MissionTitle", TextClass::eSubheader);
    SetBox(subtitle->node(), {40, 150, kW - 80, 36});
    subtitle->SetColor(Theme::kBrass);
    body->missionTitleText = subtitle;

    // The rows, each a tray under its name; a row shows once someone is sorted into it.
    auto row = [&](const std::string& name, float top) {
        Node* r = panel->CreateChild(name + "Row");
        r->Stretch();
        // The group sits on the whole row, so the tray and the names placed under it fade
        // together.
        r->AddComponent<CanvasGroup>();
        Node* tray = Kit::Panel(r, "Tray", PanelStyle::eInset);
        SetBox(tray, {kRowLeft - 12, top - 8, 4 * kRowStep + kRowCardW + 24, kRowCardH + 16});
        return r;
    };
    auto rowLabel = [&](Node* r, const std::string& name, const std::string& key, float top, Color color) {
        Label* l = Kit::Text(r, name, TextClass::eHeader, Strings::Get(key));
        SetBox(l->node(), {40, top - kLabelH - 12, kW - 80, kLabelH});
        l->SetColor(color);
        // Each name also has its own group, because two of them share the lived row and the same
        // rect, and one fades out as the other fades in.
        l->node()->AddComponent<CanvasGroup>();
        return l;
    };
    Node* retreatedRow = row("Retreated", kRetreatedTop);
    Node* deadRow = row("Deceased", kDeadTop);
    Node* livedRow = row("Lived", kLivedTop);
    body->retreatedText = rowLabel(retreatedRow, "Retreated", "mission.debrief.retreated", kRetreatedTop, Theme::kMuted);
    body->deceasedText = rowLabel(deadRow, "Deceased", "mission.debrief.deceased", kDeadTop, Theme::kDanger);
    body->combatText = rowLabel(livedRow, "Combat", "mission.debrief.combat", kLivedTop, Theme::kBrass);
    body->survivedText = rowLabel(livedRow, "Survived", "mission.debrief.survived", kLivedTop, Theme::kGood);
    // ShowLabel picks rows by number, so this order is fixed: 0 fell back, 1 lost, 2 lived.
    body->rows = {retreatedRow, deadRow, livedRow};

    // The card holders are created after the rows so that the cards are drawn over the trays.
    Node* korvanes = panel->CreateChild("Korvanes");
    korvanes->Stretch();
    body->korvaneCardHolderGO = korvanes;
    Node* troops = panel->CreateChild("Troops");
    troops->Stretch();
    body->troopCardHolderGO = troops;

    Node* places = panel->CreateChild("Places");
    places->Stretch();
    // The machines start at 200 by 250, reaching down to 446 and over the first row. Their final
    // places end at 336, which clears the row's name at 358.
    for (int m = 0; m < 2; ++m) {
        body->korvaneInitialPosition.push_back(
            Place(places, "KorvaneStart" + std::to_string(m), {m == 0 ? 128.0f : 392.0f, 196, 200, 250}));
        body->korvaneFinalPosition.push_back(
            Place(places, "KorvaneEnd" + std::to_string(m), {m == 0 ? 224.0f : 384.0f, 196, 112, 140}));
    }
    body->korvaneGloatPosition = Place(places, "KorvaneGloat", {kW / 2 - 100, 196, 200, 250});
    // Starting places are indexed by troop slot. The places in the three rows are handed out in
    // the order of arrival instead, so a troop's slot doesn't tell where it ends up.
    for (int i = 0; i < 5; ++i) {
        body->troopInitialPosition.push_back(
            Place(places, "TroopStart" + std::to_string(i), {16 + 140.0f * float(i), 996, 128, 150}));
        body->troopRetreatedPosition.push_back(Place(places, "TroopRetreated" + std::to_string(i), RowBox(i, kRetreatedTop)));
        body->troopDeadPosition.push_back(Place(places, "TroopDead" + std::to_string(i), RowBox(i, kDeadTop)));
        body->troopLivedPosition.push_back(Place(places, "TroopLived" + std::to_string(i), RowBox(i, kLivedTop)));
    }

    Button* exit = Kit::MakeButton(panel, "SelectExitScreen", Strings::Get("mission.debrief.collect"),
                                   ButtonStyle::ePrimary, "button_accept");
    SetBox(exit->node(), {kW / 2 - 180, 1162, 360, Theme::kButtonHeight});
    exit->node()->AddComponent<CanvasGroup>();
    exit->onClick.Add(body, [self] {
        if (auto* s = self.get()) s->SelectExitScreen();
    });
    body->exitButton = exit;
    body->exitButtonText = Kit::CaptionOf(exit);
    return parts.frame;
}

// A row outside the list is ignored, and a negative one too, since the cast makes it a huge index.
void Modal_MissionDebrief::ShowRow(int row, bool shown, float seconds) {
    Node* r = size_t(row) < rows.size() ? rows[size_t(row)].get() : nullptr;
    CanvasGroup* g = r ? r->GetComponent<CanvasGroup>() : nullptr;
    if (!g) return;
    if (seconds <= 0.0f) {
        // A fade still running would overwrite the alpha set here, so it is stopped first.
        Tweens::KillTweensOf(g);
        g->alpha = shown ? 1.0f : 0.0f;
    } else {
        Tweens::Fade(g, shown ? 1.0f : 0.0f, seconds);
    }
}

void Modal_MissionDebrief::ShowLabel(const Ref<Label>& label, bool shown, float seconds) {
    Label* l = label.get();
    if (!l) return;
    // A row's tray comes up with the first name shown over it.
    const int row = label == retreatedText ? 0 : label == deceasedText ? 1 : 2;
    // Hiding a name takes its tray along only for those who fell back, whose row empties when they
    // join the living. Hiding the combat name must leave the tray, because the survived name and
    // the cards stay on it.
    if (shown) ShowRow(row, true, seconds);
    else if (row == 0) ShowRow(row, false, seconds);
    CanvasGroup* g = l->node()->GetComponent<CanvasGroup>();
    // The alpha goes to 0 before the node is switched on, so the name fades in from nothing
    // instead of flashing up. With no time given, it is set to 1 just below.
    if (shown && !l->node()->activeSelf()) {
        if (g) g->alpha = 0.0f;
        l->node()->SetActive(true);
    }
    if (!g) return;
    if (seconds <= 0.0f) {
        Tweens::KillTweensOf(g);
        g->alpha = shown ? 1.0f : 0.0f;
        // Only the immediate hide switches the node off. A faded one stays active at alpha 0, and
        // showing it again simply fades it back.
        if (!shown) l->node()->SetActive(false);
    } else {
        Tweens::Fade(g, shown ? 1.0f : 0.0f, seconds);
    }
}

// Can run more than once for the same mission, so it rebuilds the whole picture from the mission's
// stored results rather than relying on what the last visit left.
void Modal_MissionDebrief::RefreshOnEachEntry() {
    if (auto* sound = SoundManager::Instance())
        sound->RequestBGMusic("mainAmbientBackgroundAudio", SoundManager::eBGMusicStartMode::eAlways);
    // The sequence walks the card lists, so it must stop before the cards are destroyed.
    StopSequence(_presentation);
    DestroyViews();
    _exitShown = _exitTaken = false;
    for (const Ref<Label>* l : {&combatText, &deceasedText, &survivedText, &retreatedText}) ShowLabel(*l, false, 0);
    // Hiding the names above takes along only row 0, so the rows are hidden separately.
    for (int r = 0; r < int(rows.size()); ++r) ShowRow(r, false, 0);
    if (Button* b = exitButton.get()) b->node()->SetActive(false);

    auto passed = GetPassedInData<InstanceMission>();
    // Coming back with the same mission keeps the pack's key and the story flag. FinalizeDebrief
    // won't collect a second time, so a key cleared here could not be found again.
    if (passed != _mission) {
        _rewardPack = Guid{};
        _storyTold = false;
    }
    _mission = passed;
    const MissionState state = _mission ? _mission->storedMissionState() : MissionState::eLocked;
    if (!_mission || (state != MissionState::eReadyForDebrief && state != MissionState::eFinished)) {
        Utility::DebugWarning("MissionDebrief", _mission ? _mission->title() + " has no debrief due" : "no mission");
        // Leaving waits for the next frame so that the modals aren't popped from within this entry
        // call.
        _presentation = StartSequence(LeaveNextFrame());
        return;
    }
    if (Label* t = missionTitleText.get()) t->SetText(_mission->title());
    // A lost mission gets the continue caption; every other result gets the collect one.
    if (Label* t = exitButtonText.get())
        t->SetText(Strings::Get(_mission->missionTeamResult() == MissionTeamResult::eLost ? "mission.debrief.continue"
                                                                                         : "mission.debrief.collect"));

    auto* templates = CombatCardControllerTemplateManager::Instance();
    // The loop stops at the shorter of the troop list and the starting places, and makes nothing
    // without the template manager. Cards are added in slot order, and ResultOf later takes a
    // card's position in the list as its slot.
    for (int slot = 0; slot < int(_mission->troopsOnMission().size()) && slot < int(troopInitialPosition.size()) && templates;
         ++slot) {
        CombatCardController* v = templates->CreateNewAsChild(troopCardHolderGO.get(), CardType::Troop);
        if (!v) continue;
        // The dead are shown too: their cards are kept among the demolished.
        v->ConnectTroop(_mission->GetTroopBySlot(slot), _mission->GetToolBySlot(slot));
        v->node()->SetName("Troop - Debrief " + std::to_string(slot));
        v->RequestShowFrontImmediate(true);
        if (auto* m = MoverOf(v)) m->SetToLocationTarget(troopInitialPosition[size_t(slot)]);
        _troopCards.push_back(v);
    }
    // A machine met alone stands in the middle.
    const bool alone = _mission->ashgridCount() == 1;
    // Written in both cases, since the places outlive a visit and may still hold the layout of the
    // last mission. A lone machine goes from x 260 to 304; two use the same numbers as Build.
    for (int m = 0; m < int(korvaneInitialPosition.size()) && m < int(korvaneFinalPosition.size()); ++m) {
        const float start = alone ? kW / 2 - 100 : (m == 0 ? 128.0f : 392.0f);
        const float end = alone ? kW / 2 - 56 : (m == 0 ? 224.0f : 384.0f);
        if (LocationTarget* t = korvaneInitialPosition[size_t(m)].get()) SetBox(t->node(), {start, 196, 200, 250});
        if (LocationTarget* t = korvaneFinalPosition[size_t(m)].get()) SetBox(t->node(), {end, 196, 112, 140});
    }
    const auto& remaining = _mission->missionAshgridResults();
    for (int slot = 0; slot < _mission->ashgridCount() && slot < int(korvaneInitialPosition.size()) && templates; ++slot) {
        CombatCardController* v = templates->CreateNewAsChild(korvaneCardHolderGO.get(), CardType::Ashgrid);
        if (!v) continue;
        v->ConnectAshgrid(_mission->GetAshgridBySlot(slot));
        v->node()->SetName("Korvane - Debrief " + std::to_string(slot));
        v->RequestShowFrontImmediate(true);
        // A machine without a stored result counts as having 0 hit points left, and so is shown as
        // dead.
        int left = size_t(slot) < remaining.size() ? remaining[size_t(slot)] : 0;
        v->SetHitPoints(left);
        if (left <= 0) {
            if (Label* hp = v->hitPointsText.get()) hp->SetText(Strings::Get("mission.combat.dead"));
            DimOf(v)->alpha = kLostAlpha;
        }
        if (auto* m = MoverOf(v)) m->SetToLocationTarget(korvaneInitialPosition[size_t(slot)]);
        _korvaneCards.push_back(v);
    }

    if (state == MissionState::eFinished) {
        // Back on top after the story of its pack (or opened once more): as it ended.
        SettleAtOnce();
        return;
    }
    // The handle is kept so that the next entry or the deactivation can stop the playback midway.
    _presentation = StartSequence(PresentDebrief());
}

Sequence Modal_MissionDebrief::LeaveNextFrame() {
    co_await NextFrame{};
    if (ModalManager* modals = ModalManager::Instance()) modals->PopAllModals();
}

// The playback stops first, as it reads both the cards and the mission. Clearing the key and the
// flag lets a later visit begin afresh, even with the same mission.
void Modal_MissionDebrief::ActuallyDeactivate() {
    StopSequence(_presentation);
    DestroyViews();
    _mission.reset();
    _rewardPack = Guid{};
    _storyTold = false;
}

// References that are already empty are skipped, and the lists are cleared so that a second call
// does nothing.
void Modal_MissionDebrief::DestroyViews() {
    for (auto& v : _troopCards)
        if (v) v->node()->Destroy();
    for (auto& v : _korvaneCards)
        if (v) v->node()->Destroy();
    _troopCards.clear();
    _korvaneCards.clear();
}

// The order is machines, fell back, lost, survivors. Each SortInto is awaited, so a row has
// received its last card before the next name appears.
Sequence Modal_MissionDebrief::PresentDebrief() {
    co_await Seconds{kStepSeconds};
    for (size_t slot = 0; slot < _korvaneCards.size(); ++slot) {
        SoundManager::PlaySound(Sound::debrief_slide_ashgrid);
        if (auto* m = MoverOf(_korvaneCards[slot].get())) m->TweenToLocationTarget(korvaneFinalPosition[slot], kSlideSeconds);
        co_await Seconds{kStepSeconds};
    }

    int retreated = 0, dead = 0;
    // Counted before anything is sorted, to leave out the rows nobody falls into and to know later
    // where the survivors end.
    for (size_t slot = 0; slot < _troopCards.size(); ++slot) {
        if (ResultOf(slot) == MissionIndividualResult::eRetreated) ++retreated;
        if (ResultOf(slot) == MissionIndividualResult::eKilled) ++dead;
    }

    if (retreated > 0) {
        ShowLabel(retreatedText, true, kLabelFadeSeconds);
        co_await Seconds{kStepSeconds};
        co_await SortInto(MissionIndividualResult::eRetreated, int(Sound::debrief_slide_retreat), troopRetreatedPosition);
    }
    if (dead > 0) {
        ShowLabel(deceasedText, true, kLabelFadeSeconds);
        co_await Seconds{kStepSeconds};
        co_await SortInto(MissionIndividualResult::eKilled, int(Sound::debrief_slide_dead), troopDeadPosition);
    }
    // This row has no count test: it comes up even when nobody survived, as those who fell back
    // may still move into it.
    ShowLabel(combatText, true, kLabelFadeSeconds);
    co_await Seconds{kStepSeconds};
    co_await SortInto(MissionIndividualResult::eSurvived, int(Sound::debrief_slide_survived), troopLivedPosition);
    co_await Seconds{kAfterCardSeconds};

    // The new name is brought in while the old one fades, both over the same tray, which stays.
    ShowLabel(survivedText, true, kLabelFadeSeconds);
    ShowLabel(combatText, false, kLabelFadeSeconds);
    if (retreated > 0) {
        ShowLabel(retreatedText, false, kLabelFadeSeconds);
        co_await Seconds{kLabelFadeSeconds};
        // Those who fell back came home too: they join the living, after the survivors.
        size_t next = size_t(_troopCards.size()) - size_t(retreated + dead);
        // The first free place equals the number of survivors. Of five troops with one fallen back
        // and one lost, places 0 to 2 are taken, so the one who fell back goes to place 3.
        for (size_t slot = 0; slot < _troopCards.size(); ++slot) {
            if (ResultOf(slot) != MissionIndividualResult::eRetreated) continue;
            CombatCardController* v = _troopCards[slot].get();
            if (!v || next >= troopLivedPosition.size()) continue;
            SoundManager::PlaySound(Sound::debrief_slide_survived);
            if (auto* m = MoverOf(v)) m->TweenToLocationTarget(troopLivedPosition[next++], kRetreatedHomeSeconds);
            co_await Seconds{kAfterCardSeconds};
        }
    }
    co_await Seconds{kAfterCardSeconds};
    ShowExit();
}

// A slot without a stored result counts as survived. The mission must be set, which holds while
// cards are shown because ActuallyDeactivate stops the playback before letting go of it.
MissionIndividualResult Modal_MissionDebrief::ResultOf(size_t slot) const {
    const auto& results = _mission->missionIndividualResults();
    return slot < results.size() ? results[slot] : MissionIndividualResult::eSurvived;
}

// The row is taken by value so that the sequence owns its copy across the waits.
Sequence Modal_MissionDebrief::SortInto(MissionIndividualResult which, int sound,
                                        std::vector<Ref<LocationTarget>> row) {
    // The row fills from its first place, in slot order.
    size_t next = 0;
    for (size_t slot = 0; slot < _troopCards.size(); ++slot) {
        if (ResultOf(slot) != which) continue;
        CombatCardController* v = _troopCards[slot].get();
        if (!v || next >= row.size()) continue;
        SoundManager::PlaySound(Sound(sound));
        // The animation's returned length also times the slide and the fade, so all three finish
        // together.
        float l = v->TriggerAnimation(eCombatCardAnimation::TroopPlace);
        if (auto* m = MoverOf(v)) m->TweenToLocationTarget(row[next++], l);
        if (which == MissionIndividualResult::eKilled) Tweens::Fade(DimOf(v), kLostAlpha, l);
        // The wait is a fixed step and not the length l, so the next card starts without checking
        // that this one has arrived.
        co_await Seconds{kAfterCardSeconds};
    }
}

// Reaches the same arrangement as the playback, without sound or waits. Two passes are needed
// because those who fell back stand after the survivors: with slots 0 and 2 survived and slot 1
// fallen back, the first pass fills places 0 and 1, and the second puts slot 1 in place 2.
void Modal_MissionDebrief::SettleAtOnce() {
    size_t lived = 0, dead = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t slot = 0; slot < _troopCards.size(); ++slot) {
            auto r = ResultOf(slot);
            auto* m = MoverOf(_troopCards[slot].get());
            if (!m) continue;
            if (pass == 0 && r == MissionIndividualResult::eKilled && dead < troopDeadPosition.size()) {
                m->SetToLocationTarget(troopDeadPosition[dead++]);
                DimOf(_troopCards[slot].get())->alpha = kLostAlpha;
            }
            if ((pass == 0 && r == MissionIndividualResult::eSurvived) || (pass == 1 && r == MissionIndividualResult::eRetreated))
                if (lived < troopLivedPosition.size()) m->SetToLocationTarget(troopLivedPosition[lived++]);
        }
    for (size_t slot = 0; slot < _korvaneCards.size(); ++slot)
        if (auto* m = MoverOf(_korvaneCards[slot].get())) m->SetToLocationTarget(korvaneFinalPosition[slot]);
    // The fell-back name is left out here, since its troops already stand with the living.
    if (dead > 0) ShowLabel(deceasedText, true, 0);
    ShowLabel(survivedText, true, 0);
    ShowExit();
}

// Sets the flag that SelectExitScreen requires; until then a press does nothing.
void Modal_MissionDebrief::ShowExit() {
    _exitShown = true;
    if (Button* b = exitButton.get()) {
        if (auto* g = b->node()->GetComponent<CanvasGroup>()) g->alpha = 1.0f;
        b->node()->SetActive(true);
    }
}

// Works only while the mission awaits its debrief. For one already finished it returns at once and
// leaves _rewardPack untouched, which the press after the story relies on.
void Modal_MissionDebrief::FinalizeDebrief() {
    if (!_mission || _mission->storedMissionState() != MissionState::eReadyForDebrief) return;
    // The reward and the completion go together, so no save can hold one without the other.
    if (_mission->missionTeamResult() == MissionTeamResult::eWon)
        if (auto pack = DebriefRewards::CollectRewardPack(*_mission)) _rewardPack = pack->key();
    // Comes after the pack has been collected and before the save, so one save covers both. When
    // no pack was given, _rewardPack keeps its former value and the mission is completed all the
    // same.
    _mission->UpdateForCompletedDebrief();
    if (UserDataManager* m = UserDataManager::Instance()) m->SaveLocalSave();
}

// The first press completes the debrief, and the result and the pack then decide where to go: out,
// to the story or to the unwrapping. After the story the entry rearms the button, and the next
// press passes straight through FinalizeDebrief.
void Modal_MissionDebrief::SelectExitScreen() {
    // Once per showing of the button: a second tap neither collects nor opens anything again.
    if (!_exitShown || _exitTaken || !_mission) return;
    // Set before anything else happens, and cleared only by the next entry.
    _exitTaken = true;
    FinalizeDebrief();
    ModalManager* modals = ModalManager::Instance();
    if (!modals) return;
    if (_mission->missionTeamResult() != MissionTeamResult::eWon) {
        modals->PopAllModals();
        return;
    }
    // The pack is looked up again by its key, not held as an object, so one that is no longer
    // pending comes back empty and the screen just leaves.
    auto pack = CardDB::GetPendingRewardPack(_rewardPack);
    if (!pack) {
        // Already revealed (the reveal came back here), or not even the fallback recipe gave one.
        modals->PopAllModals();
        return;
    }
    // All three conditions must hold. If there is no story screen, the press falls through to the
    // unwrapping, so the pack can still be opened.
    if (pack->containsStory() && !_storyTold && modals->ModalFor(eModals::ePresentStory)) {
        // The story first; back here, the button opens the pack itself.
        _storyTold = true;
        // The flag is already set at this point, so the entry that follows the story finds it and
        // the next press goes on to the pack.
        modals->PushModal(eModals::ePresentStory, PresentStory_ModalPassParams::CreateParams(pack->key()));
    } else if (modals->ModalFor(eModals::eUnwrapCards)) {
        // The exit destination tells the unwrapping to pop all modals when it ends, rather than
        // come back to this screen.
        modals->PushModal(eModals::eUnwrapCards,
                          UnwrapCards_ModalPassParams::CreateParams(pack->key(), ExitDestination::ePopAll));
    } else {
        Utility::DebugWarning("MissionDebrief", "no screen to open the reward pack; it waits among the pending packs");
        modals->PopAllModals();
    }
}

} // namespace korvane

#include "screens/mission/Modal_NewMission_TeamSelection.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/Utility_Assert.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/LaunchPrerequisites.h"
#include "rules/TeamSelectionRules.h"
#include "screens/mission/MissionScreenParts.h"
#include "ui/FTUEHooks.h"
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

// The box the cards move in, and every place a card can take in it.
constexpr float kBoxW = 664, kBoxH = 760;
constexpr float kTeamY = 50, kTeamW = 124, kTeamH = 155;
constexpr float kPoolTop = 320, kPoolW = 150, kPoolH = 188, kPoolGap = 16, kPoolRowGap = 24;

LocationTarget* Marker(Node* box, const std::string& name, float x, float y, float w, float h) {
    Node* n = box->CreateChild(name);
    n->SetAnchors({x / kBoxW, y / kBoxH}, {(x + w) / kBoxW, (y + h) / kBoxH});
    n->size = {0, 0};
    n->anchoredPosition = {0, 0};
    return n->AddComponent<LocationTarget>();
}

float TeamX(int i) { return float(i) * (kTeamW + (kBoxW - 5 * kTeamW) / 4); }

// A pool of n cards: one row up to four, else two rows (the longer on top), each centred.
std::vector<Ref<LocationTarget>> PoolPlaces(Node* box, int n) {
    std::vector<Ref<LocationTarget>> out;
    const int rows = n <= 4 ? 1 : 2;
    const int top = (n + 1) / 2;
    for (int k = 0; k < n; ++k) {
        const int row = rows == 1 ? 0 : (k < top ? 0 : 1);
        const int inRow = rows == 1 ? n : (row == 0 ? top : n - top);
        const int col = rows == 1 ? k : (row == 0 ? k : k - top);
        const float rowW = float(inRow) * kPoolW + float(inRow - 1) * kPoolGap;
        const float x = (kBoxW - rowW) / 2 + float(col) * (kPoolW + kPoolGap);
        const float y =
            rows == 1 ? kPoolTop + (kPoolH + kPoolRowGap) / 2 : kPoolTop + float(row) * (kPoolH + kPoolRowGap);
        out.push_back(Marker(box, "Pool" + std::to_string(n) + "_" + std::to_string(k + 1), x, y, kPoolW, kPoolH));
    }
    return out;
}

} // namespace

Modal* Modal_NewMission_TeamSelection::Build(Node* modalLayer) {
    auto parts =
        Kit::ModalScreen(modalLayer, eModals::eNewMission_TeamSelection, Strings::Get("offers.team.header"), {}, true);
    Node* body = parts.body;
    auto* screen = parts.root->AddComponent<Modal_NewMission_TeamSelection>();

    // The mission and its travel time, as the team so far would make it.
    Node* strip = Kit::Panel(body, "Mission", PanelStyle::eCard);
    strip->Place({0.5f, 0}, {0, 0}, {664, 104});
    Image* picture = MissionScreenParts::PictureFrame(strip, "MissionPicture");
    picture->node()->parent()->Place({0, 0.5f}, {10, 0}, {150, 86});
    picture->node()->parent()->Find("Badge")->SetActive(false);
    Kit::Picture(strip, "TravelIcon", "offers_icon_travel")->node()->Place({0, 0.5f}, {178, 0}, {52, 52});
    Label* time = Kit::Text(strip, "TravelTime", TextClass::eHeader);
    time->node()->Place({0, 0.5f}, {244, 0}, {400, 60});
    time->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    time->SetColor(Theme::kBone);

    Label* teamName = Kit::Plaque(body, "TeamNamePlate", Strings::Get("offers.team.leaderTitle"));
    teamName->node()->SetName("TeamName");
    teamName->node()->parent()->Place({0.5f, 0}, {0, 120}, {420, 44});

    Node* box = body->CreateChild("SoldierTeamBox");
    box->Place({0.5f, 0}, {0, 116}, {kBoxW, kBoxH});
    for (int i = 0; i < 5; ++i) {
        // An empty place of the team shows where a card will go.
        Image* slot = Kit::Picture(box, "TeamSlot" + std::to_string(i + 1),
                                   i == 0 ? "offers_team_slot_leader" : "offers_team_slot");
        slot->preserveAspect = false;
        slot->node()->SetAnchors({TeamX(i) / kBoxW, kTeamY / kBoxH},
                                 {(TeamX(i) + kTeamW) / kBoxW, (kTeamY + kTeamH) / kBoxH});
        slot->node()->size = {0, 0};
        screen->selectedTeamLocations.push_back(
            Marker(box, "TeamPlace" + std::to_string(i + 1), TeamX(i), kTeamY, kTeamW, kTeamH));
    }
    for (int n = 1; n <= kMaxPool; ++n) screen->prospectiveMembers.push_back(PoolPlaces(box, n));

    Label* action = Kit::Text(body, "UserAction", TextClass::eTitle);
    action->node()->Place({0.5f, 0}, {0, 116 + 232}, {664, 64});
    action->SetColor(Theme::kEmber);

    Label* tip = Kit::Text(body, "Tip", TextClass::eCaption);
    tip->node()->Place({0.5f, 0}, {0, 896}, {620, 84});

    Node* row = Kit::ButtonRow(body);
    Button* cancel =
        Kit::MakeButton(row, "SelectCancel", Strings::Get("common.cancel"), ButtonStyle::eSecondary, "button_cancel");
    cancel->node()->size.x = 280;
    Button* forward = Kit::MakeButton(row, "SelectAccept", Strings::Get("offers.team.forward"), ButtonStyle::ePrimary,
                                      "button_accept");
    forward->node()->size.x = 280;
    forward->node()->SetActive(false);

    screen->soldierTeamBox = box;
    screen->userActionText = action;
    screen->timeText = time;
    screen->teamNameText = teamName;
    screen->tipText = tip;
    screen->tipStrings = MissionScreenParts::TipStrings();
    screen->missionIcon = picture;
    screen->forwardButton = forward;
    cancel->onClick.Add(screen, [screen] { screen->SelectCancel(); });
    forward->onClick.Add(screen, [screen] { screen->SelectAccept(); });
    return parts.frame;
}

const std::vector<Ref<LocationTarget>>* Modal_NewMission_TeamSelection::TargetArrayForCount(int i) const {
    if (i < 1 || i > int(prospectiveMembers.size())) {
        Utility_Assert::Fail("TargetArrayForCount called out of range : " + std::to_string(i));
        return nullptr;
    }
    return &prospectiveMembers[size_t(i - 1)];
}

void Modal_NewMission_TeamSelection::RefreshOnEachEntry() {
    auto mission = GetPassedInData<InstanceMission>();
    if (MissionScreenParts::InFirstMissionTutorial()) FTUEHooks::ShowFTUE(eFTUEOverlays::eMissionTeamSelect1);
    MissionScreenParts::ShowMissionPicture(missionIcon.get(), mission.get());
    if (Label* l = tipText.get()) l->SetText(MissionScreenParts::PickTip(tipStrings));
    if (Label* l = teamNameText.get()) l->SetText(Strings::Get("offers.team.leaderTitle"));
    // Every visit starts from an empty team: what an earlier visit wrote into the mission
    // (a launch screen left with back, a game closed half way) is cleared.
    StopSequence(_selection);
    if (mission) mission->ClearTeamMembers();
    CleanupCards();
    UpdateTimeText();
    _forwarded = false;
    if (Button* b = forwardButton.get()) b->node()->SetActive(false);
    if (mission) _selection = StartSequence(SelectTeam());
}

void Modal_NewMission_TeamSelection::RequestDeactivate() { StopSequence(_selection); }

void Modal_NewMission_TeamSelection::Update(float) {
    // The way forward shows exactly while the mission has its full team.
    auto mission = GetPassedInData<InstanceMission>();
    const bool staffed = mission && mission->missionFullyStaffed();
    if (Button* b = forwardButton.get(); b && b->node()->activeSelf() != staffed) b->node()->SetActive(staffed);
}

void Modal_NewMission_TeamSelection::CleanupCards() {
    for (auto* list : {&possibles, &teamMembers}) {
        for (auto& view : *list)
            if (CombatCardController* v = view.get()) v->node()->Destroy();
        list->clear();
    }
    _roles.clear();
}

int Modal_NewMission_TeamSelection::IndexIn(const std::vector<Ref<CombatCardController>>& list,
                                            const CombatCardController* view) const {
    for (size_t i = 0; i < list.size(); ++i)
        if (view && list[i].get() == view) return int(i);
    return -1;
}

void Modal_NewMission_TeamSelection::SetRole(CombatCardController* view, eCardRole role) {
    if (!view) return;
    _roles[view] = role;
    // The view is tapped by the name of what a tap on it does now.
    switch (role) {
    case eCardRole::eLeaderCandidate: view->node()->SetName("LeaderSelected"); break;
    case eCardRole::eVolunteer: view->node()->SetName("MemberSelected"); break;
    case eCardRole::eMember: view->node()->SetName("MemberUnselected"); break;
    case eCardRole::eFixed: view->node()->SetName("TeamMember"); break;
    }
    if (view->button) view->button->interactable = role != eCardRole::eFixed;
}

void Modal_NewMission_TeamSelection::MoveTo(CombatCardController* view, const LocationTarget* target, float seconds) {
    if (!view || !target) return;
    if (auto* mover = view->node()->GetComponent<LocationTargetMover>()) mover->TweenToLocationTarget(target, seconds);
}

void Modal_NewMission_TeamSelection::DealPool(const std::vector<std::shared_ptr<InstanceCard>>& cards, eCardRole role) {
    possibles.clear();
    auto* templates = CombatCardControllerTemplateManager::Instance();
    Node* box = soldierTeamBox.get();
    if (!templates || !box || cards.empty()) return;
    const auto* places = TargetArrayForCount(int(cards.size()));
    for (size_t k = 0; k < cards.size(); ++k) {
        CombatCardController* view = templates->CreateNewAsChild(box, cards[k]);
        if (!view) continue;
        view->node()->AddComponent<CanvasGroup>(); // for the fade of the candidates not chosen
        view->RequestShowFrontImmediate(true);
        if (places && k < places->size())
            if (auto* mover = view->node()->GetComponent<LocationTargetMover>())
                mover->SetToLocationTarget((*places)[k]);
        view->TriggerAnimation(eCombatCardAnimation::TroopEntrance);
        Ref<CombatCardController> ref = view;
        view->onCardSelected.Add(this, [this, ref](CombatCardController*) { CardTapped(ref.get()); });
        SetRole(view, role);
        possibles.push_back(view);
    }
}

void Modal_NewMission_TeamSelection::CardTapped(CombatCardController* view) {
    auto it = _roles.find(view);
    if (!view || it == _roles.end()) return;
    switch (it->second) {
    case eCardRole::eLeaderCandidate: LeaderSelected(view); break;
    case eCardRole::eVolunteer: MemberSelected(view); break;
    case eCardRole::eMember: MemberUnselected(view); break;
    case eCardRole::eFixed: break;
    }
}

void Modal_NewMission_TeamSelection::LeaderSelected(CombatCardController* selected) {
    if (selectedLeader != -1 || !MissionScreenParts::OnTop(this)) return;
    const int index = IndexIn(possibles, selected);
    if (index < 0) return;
    selectedLeader = index;
    SoundManager::PlaySound(Sound::precombat_leader_select);
    PlaySoundForCard(selected);
    onLeaderSelected.Invoke();
}

void Modal_NewMission_TeamSelection::MemberSelected(CombatCardController* selected) {
    if (selectedMember != -1 || !MissionScreenParts::OnTop(this)) return;
    const int index = IndexIn(possibles, selected);
    if (index < 0) return;
    selectedMember = index;
    SoundManager::PlaySound(Sound::precombat_troop_select);
    PlaySoundForCard(selected);
}

void Modal_NewMission_TeamSelection::MemberUnselected(CombatCardController* unselected) {
    if (unselectedMember != -1 || !MissionScreenParts::OnTop(this)) return;
    const int index = IndexIn(teamMembers, unselected);
    // The leader stays; only volunteers go back to the line.
    if (index <= 0) return;
    unselectedMember = index;
    SoundManager::PlaySound(Sound::precombat_troop_select);
}

void Modal_NewMission_TeamSelection::PlaySoundForCard(const CombatCardController* selected) {
    auto card = selected ? selected->connectedInstanceCard() : nullptr;
    if (!card) return;
    switch (card->suit()) {
    case Suit::Melee: SoundManager::PlaySound("Korvane_ashgrid_VO_melee"); break;
    case Suit::Tank: SoundManager::PlaySound("Korvane_ashgrid_VO_tank"); break;
    case Suit::Support: SoundManager::PlaySound("Korvane_ashgrid_VO_support"); break;
    case Suit::Ranged: SoundManager::PlaySound("Korvane_ashgrid_VO_aerial"); break;
    }
}

void Modal_NewMission_TeamSelection::UpdateTimeText() {
    Label* l = timeText.get();
    auto mission = GetPassedInData<InstanceMission>();
    if (!l) return;
    const TimeSpan base = mission ? mission->baseTravelTime() : TimeSpan::Zero();
    std::vector<std::shared_ptr<InstanceCard>> chosen;
    for (const auto& view : teamMembers) chosen.push_back(view ? view->connectedInstanceCard() : nullptr);
    const TimeSpan shown = base.ticks <= 0 ? base : InstanceMission::CalculateAdjustedBaseTravelTime(base, chosen);
    l->SetText(Strings::Format("offers.team.travelTime", {MissionScreenParts::TravelClock(shown)}));
}

Sequence Modal_NewMission_TeamSelection::SelectTeam() {
    auto mission = GetPassedInData<InstanceMission>();
    selectedLeader = -1;
    selectedMember = -1;
    unselectedMember = -1;
    teamMembers.clear();
    if (Label* l = userActionText.get()) l->SetText(Strings::Get("offers.team.leader"));

    // The leader.
    DealPool(TeamSelectionRules::DealLeaders(), eCardRole::eLeaderCandidate);
    co_await Until{[this] { return selectedLeader != -1; }};
    for (auto& view : possibles) SetRole(view.get(), eCardRole::eFixed);
    for (size_t k = 0; k < possibles.size(); ++k) {
        co_await Seconds{kTeamSelection_TimeForTransitions};
        if (int(k) == selectedLeader) continue;
        if (CombatCardController* v = possibles[k].get()) {
            if (auto* group = v->node()->GetComponent<CanvasGroup>()) Tweens::Fade(group, 0.0f, 0.1f);
            SoundManager::PlaySound(Sound::precombat_leader_fade);
        }
    }
    co_await Seconds{0.1};
    Ref<CombatCardController> leader = possibles[size_t(selectedLeader)];
    possibles[size_t(selectedLeader)] = Ref<CombatCardController>();
    for (auto& view : possibles)
        if (CombatCardController* v = view.get()) v->node()->Destroy();
    possibles.clear();
    teamMembers.push_back(leader);
    UpdateTimeText();
    MoveTo(leader.get(), selectedTeamLocations.empty() ? nullptr : selectedTeamLocations[0].get(),
           kTeamSelection_TimeForTransitions);
    auto leaderCard = leader ? leader->connectedInstanceCard() : nullptr;
    if (Label* l = teamNameText.get(); l && leaderCard) Kit::SetPlainText(l, leaderCard->specificName());
    if (Label* l = userActionText.get()) l->SetText(Strings::Get("offers.team.volunteers"));
    co_await Seconds{0.5};
    if (!leaderCard || !mission) co_return;

    // The volunteers.
    DealPool(TeamSelectionRules::DealVolunteers(*leaderCard), eCardRole::eVolunteer);
    if (Label* l = userActionText.get()) l->SetText(Strings::Get("offers.team.select"));
    if (Label* l = tipText.get()) l->SetText(MissionScreenParts::PickTip(tipStrings));
    selectedMember = -1;
    unselectedMember = -1;
    const int teamSize = std::min(mission->requiredTroopsOnMission(), int(selectedTeamLocations.size()));
    for (;;) {
        if (selectedMember != -1) {
            Ref<CombatCardController> view = possibles[size_t(selectedMember)];
            SetRole(view.get(), eCardRole::eMember);
            teamMembers.push_back(view);
            possibles[size_t(selectedMember)] = Ref<CombatCardController>();
            const size_t place = teamMembers.size() - 1;
            if (place < selectedTeamLocations.size())
                MoveTo(view.get(), selectedTeamLocations[place].get(), kTeamSelection_TimeForTransitions);
            co_await Seconds{kTeamSelection_TimeForTransitions};
            UpdateTimeText();
            selectedMember = unselectedMember = -1;
        } else if (unselectedMember != -1) {
            auto empty = std::find_if(possibles.begin(), possibles.end(), [](const auto& v) { return !v; });
            if (empty != possibles.end() && unselectedMember < int(teamMembers.size())) {
                const size_t slot = size_t(empty - possibles.begin());
                Ref<CombatCardController> view = teamMembers[size_t(unselectedMember)];
                SetRole(view.get(), eCardRole::eVolunteer);
                *empty = view;
                teamMembers.erase(teamMembers.begin() + unselectedMember);
                const auto* places = TargetArrayForCount(int(possibles.size()));
                if (places && slot < places->size())
                    MoveTo(view.get(), (*places)[slot].get(), kTeamSelection_TimeForTransitions);
                co_await Seconds{0.05};
                bool moved = false;
                for (size_t i = size_t(unselectedMember); i < teamMembers.size() && i < selectedTeamLocations.size();
                     ++i) {
                    MoveTo(teamMembers[i].get(), selectedTeamLocations[i].get(), kTeamSelection_TimeForTransitions);
                    co_await Seconds{0.05};
                    moved = true;
                }
                co_await Seconds{0.05};
                if (moved) co_await Seconds{0.05};
                UpdateTimeText();
            }
            selectedMember = unselectedMember = -1;
        }
        if (int(teamMembers.size()) >= teamSize) break;
        co_await NextFrame{};
    }

    // The team is complete: fixed for this visit, and written into the mission leader first.
    selectedMember = unselectedMember = 0;
    for (auto& view : possibles)
        if (CombatCardController* v = view.get()) v->node()->Destroy();
    possibles.clear();
    for (auto& view : teamMembers) {
        SetRole(view.get(), eCardRole::eFixed);
        if (CombatCardController* v = view.get()) mission->AssignTroopToMission(v->connectedInstanceCard());
    }
}

void Modal_NewMission_TeamSelection::SelectAccept() {
    auto mission = GetPassedInData<InstanceMission>();
    auto* modals = ModalManager::Instance();
    if (!mission || !modals || _forwarded || !MissionScreenParts::OnTop(this)) return;
    if (_selection.IsRunning() || !mission->missionFullyStaffed()) return;
    if (!LaunchPrerequisites::TeamReadyToLaunch(*mission)) {
        RefreshOnEachEntry();
        return;
    }
    // Once per visit: a second tap would deal the tools again behind the launch screen.
    _forwarded = true;
    TeamSelectionRules::HandOutTools(*mission);
    modals->PushModalWithRecord(eModals::eNewMission_Accept, mission);
}

void Modal_NewMission_TeamSelection::SelectCancel() {
    if (!MissionScreenParts::OnTop(this)) return;
    if (MissionScreenParts::InFirstMissionTutorial()) {
        FTUEHooks::ShowFTUE(eFTUEOverlays::eMissionTeamSelect3);
        return;
    }
    StopSequence(_selection);
    if (auto* modals = ModalManager::Instance()) modals->PopModalUntil(eModals::eNewMission_Launch);
}

} // namespace korvane

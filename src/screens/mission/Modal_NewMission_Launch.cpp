#include "screens/mission/Modal_NewMission_Launch.h"

#include "content/MissionDB.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/InstanceMission.h"
#include "screens/hub/GameTabHubWidget_StartIndividualMission.h"
#include "screens/mission/MissionScreenParts.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_NewMission_Launch::Build(Node* modalLayer) {
    auto parts =
        Kit::ModalScreen(modalLayer, eModals::eNewMission_Launch, Strings::Get("offers.launch.header"), {660, 1130});
    auto* screen = parts.root->AddComponent<Modal_NewMission_Launch>();
    for (int i = 0; i < kSlots; ++i) {
        Node* slot = parts.body->CreateChild("Slot" + std::to_string(i + 1));
        slot->Place({0.5f, 0}, {0, float(i) * 206.0f}, {604, 190});
        auto* widget =
            static_cast<GameTabHubWidget_StartIndividualMission*>(GameTabHubWidget_StartIndividualMission::Build(slot));
        // The hub's offer widget, its tap the list's own choice.
        if (Node* tap = widget->node()->Find("StartMissionRequested")) {
            tap->SetName("SelectChooseOne");
            if (auto* button = tap->GetComponent<Button>()) {
                button->onClick.Clear();
                Ref<GameTabHubWidget_StartIndividualMission> self = widget;
                button->onClick.Add(screen, [screen, self] { screen->SelectChooseOne(self.get()); });
            }
        }
        screen->widgetSlot.push_back(widget);
    }
    Label* empty = Kit::Text(parts.body, "NoMissions", TextClass::eBody, Strings::Get("offers.launch.none"));
    empty->node()->Place({0.5f, 0}, {0, 40}, {560, 120});
    screen->emptyText = empty;

    Button* cancel = Kit::MakeButton(parts.body, "SelectCancel", Strings::Get("common.cancel"), ButtonStyle::eSecondary,
                                     "button_cancel");
    cancel->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    cancel->onClick.Add(screen, [screen] { screen->SelectCancel(); });
    return parts.frame;
}

void Modal_NewMission_Launch::RefreshOnEachEntry() {
    widgetToMissionMap.clear();
    auto offers = MissionDB::GetOfferedMissions();
    for (size_t i = 0; i < widgetSlot.size(); ++i) {
        auto* widget = widgetSlot[i].get();
        if (!widget) continue;
        const bool shown = i < offers.size();
        widget->node()->parent()->SetActive(shown);
        if (!shown) continue;
        widget->ConnectMission(offers[i]);
        widgetToMissionMap[widget] = offers[i];
    }
    if (Label* l = emptyText.get()) l->node()->SetActive(offers.empty());
}

void Modal_NewMission_Launch::SelectChooseOne(GameTabHubWidget_StartIndividualMission* widgetSelected) {
    if (!widgetSelected || !MissionScreenParts::OnTop(this)) return;
    auto it = widgetToMissionMap.find(widgetSelected);
    if (it == widgetToMissionMap.end() || !it->second) return;
    auto mission = it->second;
    if (mission->missionState() != MissionState::eOffered) return;
    if (auto* modals = ModalManager::Instance()) modals->PushModalWithRecord(eModals::eNewMission_Details, mission);
}

void Modal_NewMission_Launch::SelectCancel() {
    if (!MissionScreenParts::OnTop(this)) return;
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane

#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "ui/ModalBody.h"

namespace korvane {

class GameTabHubWidget_StartIndividualMission;
class InstanceMission;
class Label;
class Modal;
class Node;

// Every mission on offer, one offer widget each (as many as there are slots); picking one
// opens its briefing while it is still on offer.
class Modal_NewMission_Launch : public ModalBody {
public:
    static constexpr int kSlots = 4;

    std::vector<Ref<GameTabHubWidget_StartIndividualMission>> widgetSlot;
    std::map<const GameTabHubWidget_StartIndividualMission*, std::shared_ptr<InstanceMission>> widgetToMissionMap;
    Ref<Label> emptyText;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override { widgetToMissionMap.clear(); }
    void SelectChooseOne(GameTabHubWidget_StartIndividualMission* widgetSelected);
    void SelectCancel();
    std::string TypeName() const override { return "Modal_NewMission_Launch"; }
};

} // namespace korvane

#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "screens/hub/GameTabHubWidget.h"
#include "screens/hub/HubListHooks.h"
#include "screens/hub/HubWidgetList.h"

namespace korvane {

class CombatCardController;
class GameTab;
class GameTabHubWidgetContainer;
class KineticScrollView;

// The roster of the Team tab: the living troops by suit (Melee, Ranged, Tank, Support), each
// suit under its header, three cards to a row. Made anew when the tab is shown, emptied once
// it has faded out, and made anew on the last modal's close or a return from the background
// only while the tab is showing. Tapping a card opens the troop's close-up.
class GameTabTeamWidgetController : public Component {
public:
    Ref<GameTab> myGameTab;
    Ref<KineticScrollView> widgetScrollRect;
    Ref<Node> widgetContent;
    std::function<Node*(Node* parent)> widgetDividerTemplate;
    std::function<GameTabHubWidgetContainer*(Node* parent)> widgetContainerTemplate;
    GameTabHubWidget::Template cardTypeTemplate, cardRowTemplate;
    float hubDividerHeightFactor = 0.1f, hubHeaderWidgetHeightFactor = 0.1f, hubCardWidgetHeightFactor = 0.1f;
    float hubDividerHeight = 0, hubHeaderWidgetHeight = 0, hubCardWidgetHeight = 0;
    // The height of a widget of any other kind.
    static constexpr float kOtherWidgetHeight = 100.0f;

    const std::vector<Ref<GameTabHubWidgetContainer>>& widgets() const { return _list.widgets; }
    const std::vector<Ref<Node>>& dividers() const { return _list.dividers; }
    int rebuildCount() const { return _rebuilds; }

    void RebuildHub();
    void RebuildHubIfVisible();
    void EmptyHub();
    GameTabHubWidgetContainer* AddNewWidget(const GameTabHubWidget::Template& widgetTemplate);
    void SelectedCard(CombatCardController* selectedCard);

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GameTabTeamWidgetController"; }

private:
    void ComputeHeights();
    HubWidgetList _list;
    HubListHooks _hooks;
    Subscription _activateListener, _deactivateListener;
    int _rebuilds = 0;
};

} // namespace korvane

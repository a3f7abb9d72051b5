#pragma once
#include <functional>
#include <vector>

#include "core/Utility.h"
#include "platform/Component.h"
#include "screens/hub/GameTabHubWidget.h"
#include "screens/hub/HubListHooks.h"
#include "screens/hub/HubWidgetList.h"

namespace korvane {

class GameTab;
class GameTabHubWidgetContainer;
class KineticScrollView;

// The hub's mission list: every offered mission as a start widget, then every mission
// under way as a status widget. It is made anew before the hub's first frame, whenever its
// tab is shown again, when the last modal screen closes and on a return from the background.
class GameTabHubWidgetController : public Component {
public:
    static Utility::ConditionalDebug DEBUG_HUB_SCROLLING;
    static constexpr float kDividerFactor = 0.02f;
    static constexpr float kWidgetFactor = 0.3f;

    Ref<GameTab> myGameTab;
    Ref<KineticScrollView> widgetScrollRect;
    Ref<Node> widgetContent;
    std::function<Node*(Node* parent)> widgetDividerTemplate;
    std::function<GameTabHubWidgetContainer*(Node* parent)> widgetContainerTemplate;
    GameTabHubWidget::Template newMissionIndividualTemplate, missionStatusTemplate, newMissionSubMenuTemplate;
    float hubDividerHeight = 0, hubWidgetHeight = 0;
    // Shown while the list holds nothing.
    Ref<Node> emptyListNotice;

    const std::vector<Ref<GameTabHubWidgetContainer>>& widgets() const { return _list.widgets; }
    const std::vector<Ref<Node>>& dividers() const { return _list.dividers; }
    int rebuildCount() const { return _rebuilds; }

    void RebuildHub();
    GameTabHubWidgetContainer* AddNewWidget(const GameTabHubWidget::Template& widgetTemplate);
    void AddNewMissionWidget();

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GameTabHubWidgetController"; }

private:
    HubWidgetList _list;
    HubListHooks _hooks;
    Subscription _tabListener;
    int _rebuilds = 0;
};

} // namespace korvane

#pragma once
#include <functional>
#include <vector>

#include "platform/Object.h"
#include "screens/hub/GameTabHubWidget.h"

namespace korvane {

class GameTabHubWidgetContainer;
class Node;
class ScrollView;

// The stack both hub lists are made of: containers and the dividers between them, placed
// downward from the top of a scroll view's content, which grows to hold them.
class HubWidgetList {
public:
    Ref<Node> content;
    std::function<Node*(Node* parent)> dividerTemplate;
    std::function<GameTabHubWidgetContainer*(Node* parent)> containerTemplate;

    std::vector<Ref<GameTabHubWidgetContainer>> widgets;
    std::vector<Ref<Node>> dividers;

    // Takes the scroll view's content and the two templates; returns the content.
    Node* Connect(ScrollView* view, std::function<Node*(Node* parent)> divider,
                  std::function<GameTabHubWidgetContainer*(Node* parent)> container);
    // The viewport's height, which the lists' heights are fractions of.
    static float ViewportHeight(const ScrollView* view);

    // A divider first when the list holds a widget already, then a container of height
    // `widgetHeight` holding a widget made from the template; returns the container.
    GameTabHubWidgetContainer* AddNewWidget(const GameTabHubWidget::Template& widgetTemplate, float widgetHeight,
                                            float dividerHeight);
    // Destroys every container and divider; the content's height becomes 0 (width kept).
    void Empty();
    float contentHeight() const;
};

} // namespace korvane

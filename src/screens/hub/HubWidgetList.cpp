/*
 * Stacks widget containers down a scroll view's content, with a divider between neighbours. The
 * content's height doubles as the point where the next band goes, so AddNewWidget both reads and
 * extends it. Connect must come first, since without a content node nothing is added, and Empty
 * returns the list to its starting state for the next filling.
 */
#include "screens/hub/HubWidgetList.h"

#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "screens/hub/GameTabHubWidgetContainer.h"

namespace korvane {

namespace {
// A band across the content, `height` tall, whose centre lies `centre` below its top.
void PlaceBand(Node* n, float centre, float height) {
    // Both anchors lie on the content's top edge, so bands already placed stay put as the content
    // grows.
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 0};
    n->pivot = {0.5f, 0.5f};
    n->size = {0, height};
    n->anchoredPosition = {0, centre};
}
} // namespace

Node* HubWidgetList::Connect(ScrollView* view, std::function<Node*(Node* parent)> divider,
                             std::function<GameTabHubWidgetContainer*(Node* parent)> container) {
    content = view ? view->content : nullptr;
    dividerTemplate = std::move(divider);
    containerTemplate = std::move(container);
    return content.get();
}

float HubWidgetList::ViewportHeight(const ScrollView* view) { return view ? view->node()->RectSize().y : 0.0f; }

float HubWidgetList::contentHeight() const {
    Node* c = content.get();
    return c ? c->size.y : 0.0f;
}

GameTabHubWidgetContainer* HubWidgetList::AddNewWidget(const GameTabHubWidget::Template& widgetTemplate,
                                                       float h, float dividerHeight) {
    Node* c = content.get();
    if (!c) return nullptr;
    float y = c->size.y;
    // A divider goes in front of every widget but the first. With widgets of 100 and dividers of
    // 10, the first widget is centred at 50, the divider at 105 and the second widget at 160, and
    // the content ends 210 tall.
    if (!widgets.empty()) {
        Node* divider = dividerTemplate ? dividerTemplate(c) : c->CreateChild("Divider");
        PlaceBand(divider, y + dividerHeight / 2, dividerHeight);
        dividers.push_back(divider);
        c->size.y = y + dividerHeight;
        y = c->size.y;
    }
    GameTabHubWidgetContainer* container = nullptr;
    if (containerTemplate) container = containerTemplate(c);
    if (!container) container = c->CreateChild("Container")->AddComponent<GameTabHubWidgetContainer>();
    PlaceBand(container->node(), y + h / 2, h);
    widgets.push_back(container);
    c->size.y = y + h;
    // The widget is made last, when its container has its final place and size.
    container->CreateWidget(widgetTemplate);
    return container;
}

void HubWidgetList::Empty() {
    // Switched off at once, so the old rows never draw beside the new ones.
    for (auto& w : widgets)
        if (GameTabHubWidgetContainer* c = w.get()) {
            c->node()->SetActive(false);
            c->node()->Destroy();
        }
    for (auto& d : dividers)
        if (Node* n = d.get()) {
            n->SetActive(false);
            n->Destroy();
        }
    // AddNewWidget decides on a divider by whether this list is empty, so stale entries would put
    // one at the very top.
    widgets.clear();
    dividers.clear();
    if (Node* c = content.get()) c->size.y = 0;
}

} // namespace korvane

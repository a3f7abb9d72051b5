#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/Component.h"
#include "core/Utility.h"
#include "platform/Sequence.h"

namespace korvane {

class CarouselWidgetContainer;
class ScrollView;

enum class CarouselDirection { eHorizontal = 0, eVertical = 1 };

// A panel that shows one widget at a time and slides on to the next every few seconds, for
// ever (the hub's replicators). The player can also swipe it by dragging, or step it with
// its arrows; it then waits its full pause again before sliding on by itself.
//
// Its scroll view's viewport shows exactly one widget; the content holds them all side by
// side (or stacked). Slots are filled in a rotating order, so sliding always moves from
// slot 0 toward slot 1 and the order wraps round without a jump.
class Carousel : public Component {
public:
    static Utility::ConditionalDebug DEBUG_CAROUSEL;

    Ref<ScrollView> drivenScrollView;
    // Makes an empty container under the content (the default is a bare slot).
    std::function<CarouselWidgetContainer*(Node* content)> contentWidgetContainerTemplate;
    CarouselDirection drivenDirection = CarouselDirection::eHorizontal;
    bool reverseDirection = false;
    float secondsPerSlide = 0.7f;
    float secondsBetweenSlides = 2.0f;
    // How long a swipe or an arrow takes to finish its slide.
    float secondsPerUserSlide = 0.25f;

    void AddWidget(Node* newWidget);
    void RemoveAllWidgets();
    // The widget of the index-th container in order of addition, or null past the end.
    Node* WidgetByIndex(int index) const;
    int widgetCount() const { return int(_containers.size()); }
    int contentOffset() const { return _contentOffset; }
    // The widget in the first slot, the one the viewport shows at rest.
    Node* ShownWidget() const;

    void RepositionWidgetsInContent(int delta = 0);
    void ShiftContentLeftOrDown() { RepositionWidgetsInContent(+1); }
    void ShiftContentRightOrUp() { RepositionWidgetsInContent(-1); }
    void StartScrollUpdate();
    void StopScrollUpdate();
    void ResizeContent();

    // The arrows: slide to the next or the previous widget.
    void SlideToNext();
    void SlideToPrevious();
    // A swipe, from the carousel's swipe area: pixels dragged along the direction.
    void DragBy(float pixels);
    void EndDrag();
    bool userSliding() const { return _userSliding; }

    // Along the direction: the scroll position (0..1) and the viewport's length.
    float ScrollPosition() const;
    void SetScrollPosition(float position);

    // A carousel under `parent`: the viewport (swiped by dragging) filling it and, when
    // `arrows`, the two arrow buttons over its ends, named after their operations.
    static Carousel* Build(Node* parent, const std::string& name, CarouselDirection direction, bool arrows);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "Carousel"; }

private:
    Sequence SlideUpdate();
    Sequence UserSlide(int direction);
    float ViewportLength() const;
    void BeginUser();
    Node* Content() const;

    std::vector<Ref<CarouselWidgetContainer>> _containers;
    std::vector<Ref<Node>> _arrows;
    std::map<const Node*, Ref<CarouselWidgetContainer>> _gameObjectToContainerIndex;
    int _contentOffset = 0;
    SequenceHandle _slide;
    SequenceHandle _userSlide;
    bool _userSliding = false;
    bool _dragging = false;
    float _dragUnits = 0.0f;  // the drag in widget lengths, 0..1 from the first slot
};

} // namespace korvane

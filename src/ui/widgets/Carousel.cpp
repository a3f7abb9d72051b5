/*
 * Slides widgets through a scroll view by rotating which container fills which slot, so a slide
 * runs between the first two slots and the order can wrap without end. The automatic slide, the
 * arrows and the drag share the scroll position and _contentOffset: on passing a whole widget they
 * rotate the order and take that length off the position, which leaves the picture unchanged. A
 * user action first stops the running sequences through BeginUser, and UserSlide restarts the
 * automatic one when it finishes.
 */
#include "ui/widgets/Carousel.h"

#include <algorithm>
#include <cmath>

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "ui/kit/Kit.h"
#include "ui/widgets/CarouselSwipeArea.h"
#include "ui/widgets/CarouselWidgetContainer.h"

namespace korvane {

Utility::ConditionalDebug Carousel::DEBUG_CAROUSEL{true, "Carousel"};

namespace {
bool Horizontal(CarouselDirection d) { return d == CarouselDirection::eHorizontal; }
} // namespace

Node* Carousel::Content() const {
    ScrollView* sv = drivenScrollView.get();
    return sv ? sv->content : nullptr;
}

float Carousel::ViewportLength() const {
    ScrollView* sv = drivenScrollView.get();
    if (!sv) return 0.0f;
    Vec2 v = sv->node()->RectSize();
    return Horizontal(drivenDirection) ? v.x : v.y;
}

float Carousel::ScrollPosition() const {
    ScrollView* sv = drivenScrollView.get();
    if (!sv) return 0.0f;
    Vec2 p = sv->normalizedPosition();
    return Horizontal(drivenDirection) ? p.x : p.y;
}

// Writes just the driven axis; the other is read back first so that it keeps its value.
void Carousel::SetScrollPosition(float position) {
    ScrollView* sv = drivenScrollView.get();
    if (!sv) return;
    Vec2 p = sv->normalizedPosition();
    if (Horizontal(drivenDirection)) p.x = position;
    else p.y = position;
    sv->SetNormalizedPosition(p);
}

void Carousel::ResizeContent() {
    Node* content = Content();
    if (!content) return;
    // A non-null Content() already proves that drivenScrollView is set, so it is used unchecked
    // here.
    Vec2 view = drivenScrollView->node()->RectSize();
    float n = float(_containers.size());
    if (Horizontal(drivenDirection)) content->size = {view.x * n, view.y};
    else content->size = {view.x, view.y * n};
    for (auto& c : _containers)
        if (c) c->node()->size = view;
}

// Slot i holds container (i + _contentOffset) % n. With four containers and offset 1, containers
// 1, 2, 3, 0 are centred at 0.125, 0.375, 0.625 and 0.875 of the content. A delta of 0 lays them
// out again without turning the order.
void Carousel::RepositionWidgetsInContent(int delta) {
    _contentOffset += delta;
    const int n = int(_containers.size());
    // Must come before the wrapping below: with n at 0 the first loop would never end for a
    // negative offset, and the % would divide by zero.
    if (n == 0) {
        _contentOffset = 0;
        return;
    }
    while (_contentOffset < 0) _contentOffset += n;
    while (_contentOffset >= n) _contentOffset -= n;
    for (int i = 0; i < n; ++i) {
        CarouselWidgetContainer* c = _containers[size_t((i + _contentOffset) % n)].get();
        if (!c) continue;
        float along = (float(i) + 0.5f) / float(n);
        Vec2 a = Horizontal(drivenDirection) ? Vec2{along, 0.5f} : Vec2{0.5f, along};
        // Both anchors at one point make the slot's place a fraction of the content, so
        // ResizeContent can change the lengths without a new call to this method.
        c->node()->anchorMin = c->node()->anchorMax = a;
        c->node()->pivot = {0.5f, 0.5f};
        c->node()->anchoredPosition = {0, 0};
    }
}

void Carousel::AddWidget(Node* newWidget) {
    Node* content = Content();
    if (!newWidget || !content) return;
    // Adding a widget twice does nothing while its container is alive; an entry whose container is
    // gone does not count.
    if (auto it = _gameObjectToContainerIndex.find(newWidget); it != _gameObjectToContainerIndex.end() && it->second)
        return;
    CarouselWidgetContainer* container = nullptr;
    // The template may return null, in which case a bare slot is made instead.
    if (contentWidgetContainerTemplate) container = contentWidgetContainerTemplate(content);
    if (!container) {
        Node* slot = content->CreateChild("Slot");
        container = slot->AddComponent<CarouselWidgetContainer>();
    }
    container->node()->size = drivenScrollView->node()->RectSize();
    // The view keeps showing the same widget: its distance in pixels stays as it was.
    const int before = int(_containers.size());
    // Read before the content grows, because the same position means a different distance once
    // there is one more slot.
    const float position = ScrollPosition();
    _containers.push_back(container);
    _gameObjectToContainerIndex[newWidget] = container;
    container->AddWidget(newWidget);
    ResizeContent();
    RepositionWidgetsInContent(0);
    const int after = before + 1;
    // A position spans n - 1 widget lengths. Going from 3 to 4 widgets at 0.25 is 0.25 * 2 = 0.5
    // lengths, so the new position is 0.5 / 3 = 0.167. With one widget or none before, there was
    // no distance to keep.
    SetScrollPosition(before > 1 ? position * float(before - 1) / float(after - 1) : 0.0f);
}

void Carousel::RemoveAllWidgets() {
    for (auto& c : _containers)
        if (c) c->node()->Destroy();
    // Both collections are emptied before the layout calls, so that the content shrinks to no
    // length and the offset returns to 0.
    _containers.clear();
    _gameObjectToContainerIndex.clear();
    ResizeContent();
    RepositionWidgetsInContent(0);
    if (ScrollView* sv = drivenScrollView.get()) sv->SetNormalizedPosition({0, 0});
}

Node* Carousel::WidgetByIndex(int index) const {
    if (index < 0 || index >= int(_containers.size())) return nullptr;
    CarouselWidgetContainer* c = _containers[size_t(index)].get();
    return c ? c->myWidget() : nullptr;
}

// Slot 0 belongs to the container at _contentOffset. During a forward slide this is still the
// widget leaving, since the order turns at the end; during a backward one it is already the widget
// arriving.
Node* Carousel::ShownWidget() const {
    if (_containers.empty()) return nullptr;
    CarouselWidgetContainer* c = _containers[size_t(_contentOffset % int(_containers.size()))].get();
    return c ? c->myWidget() : nullptr;
}

Carousel* Carousel::Build(Node* parent, const std::string& name, CarouselDirection direction, bool arrows) {
    Node* root = parent->CreateChild(name, false);
    root->Stretch();
    // SlideUpdate looks the group up once, as it starts, so it has to exist before the carousel is
    // enabled.
    root->AddComponent<CanvasGroup>();
    Node* viewport = root->CreateChild("Viewport");
    viewport->Stretch();
    auto* swipe = viewport->AddComponent<CarouselSwipeArea>();
    swipe->horizontal = direction == CarouselDirection::eHorizontal;
    swipe->vertical = !swipe->horizontal;
    swipe->content = viewport->CreateChild("Content");
    auto* carousel = root->AddComponent<Carousel>();
    carousel->drivenDirection = direction;
    carousel->drivenScrollView = swipe;
    swipe->carousel = carousel;
    if (arrows) {
        const bool across = direction == CarouselDirection::eHorizontal;
        for (int side = 0; side < 2; ++side) {
            Button* b = Kit::TouchArea(root, side == 0 ? "SlideToPrevious" : "SlideToNext");
            Node* n = b->node();
            n->Place(across ? Vec2{side == 0 ? 0.0f : 1.0f, 0.5f} : Vec2{0.5f, side == 0 ? 0.0f : 1.0f}, {0, 0},
                     {64, 64});
            Image* arrow = Kit::Picture(n, "Arrow", across ? (side == 0 ? "ui_arrow_left" : "ui_arrow_right")
                                                          : (side == 0 ? "ui_arrow_up" : "ui_arrow_down"));
            arrow->node()->Stretch(8);
            // The handler holds a Ref and checks it at each click rather than keeping a bare
            // pointer to the carousel.
            Ref<Carousel> self = carousel;
            carousel->_arrows.push_back(n);
            b->onClick.Add(self.get(), [self, side] {
                if (Carousel* c = self.get()) side == 0 ? c->SlideToPrevious() : c->SlideToNext();
            });
        }
    }
    // Switched on last, because OnEnable starts the slide, which relies on the scroll view and
    // direction set above.
    root->SetActive(true);
    return carousel;
}

void Carousel::Awake() {
    if (!node()->GetComponent<CanvasGroup>()) node()->AddComponent<CanvasGroup>();
}

void Carousel::OnEnable() { StartScrollUpdate(); }

void Carousel::OnDisable() {
    StopScrollUpdate();
    StopSequence(_userSlide);
    // With _dragging cleared, a pointer released after this makes EndDrag return without starting
    // a slide.
    _userSliding = _dragging = false;
}

void Carousel::Start() {
    if (auto* g = node()->GetComponent<CanvasGroup>()) g->blocksRaycasts = true;
}

void Carousel::Update(float) {
    // Arrows only when there is somewhere to go.
    for (auto& a : _arrows)
        if (Node* n = a.get(); n && n->activeSelf() != (_containers.size() > 1)) n->SetActive(_containers.size() > 1);
    // The first container stands for all of them, since ResizeContent gives every slot the same
    // size.
    if (_containers.empty() || !_containers.front()) return;
    Vec2 view = drivenScrollView ? drivenScrollView->node()->RectSize() : Vec2{};
    Vec2 first = _containers.front()->node()->RectSize();
    bool differs = Horizontal(drivenDirection) ? std::fabs(first.x - view.x) > 0.01f : std::fabs(first.y - view.y) > 0.01f;
    if (differs) ResizeContent();
}

void Carousel::StartScrollUpdate() {
    // Stopping the old sequence first keeps two automatic slides from moving the position
    // together.
    StopScrollUpdate();
    if (node()->activeInHierarchy()) _slide = StartSequence(SlideUpdate());
}

void Carousel::StopScrollUpdate() { StopSequence(_slide); }

Sequence Carousel::SlideUpdate() {
    auto* group = node()->GetComponent<CanvasGroup>();
    for (;;) {
        // Also undoes the false left behind when a user action stops the previous run in
        // mid-slide.
        if (group) group->interactable = true;
        if (_containers.size() <= 1) {
            SetScrollPosition(0.0f);
            co_await NextFrame{};
            continue;
        }
        co_await Seconds{secondsBetweenSlides};
        // A reversed carousel brings the previous widget in from the other side: it shifts
        // first and slides back to the first slot.
        bool reversed = reverseDirection;
        const float s = 1.0f / float(_containers.size() - 1);
        if (reversed) {
            RepositionWidgetsInContent(-1);
            SetScrollPosition(s);
        }
        for (;;) {
            if (group) group->interactable = false;
            // Counted anew each frame, as widgets may be added or removed during the slide; with
            // one or none left, the outer loop resets the position.
            const int n = int(_containers.size());
            if (n <= 1) break;
            const float slide = 1.0f / float(n - 1);
            // One slide covers 1 / (n - 1) of the range. With 3 widgets that is 0.5, so a 0.07 s
            // frame at 0.7 s per slide moves 0.05.
            float delta = engine()->deltaTime() / std::max(0.01f, secondsPerSlide) * slide;
            float p = ScrollPosition() + (reversed ? -delta : delta);
            if (!reversed && p >= slide) {
                // The widget that has just arrived in slot 1 becomes slot 0, so going back to
                // position 0 shows the same picture.
                RepositionWidgetsInContent(+1);
                SetScrollPosition(0.0f);
                co_await NextFrame{};
                break;
            }
            if (reversed && p <= 0.0f) {
                SetScrollPosition(0.0f);
                co_await NextFrame{};
                break;
            }
            SetScrollPosition(p);
            co_await NextFrame{};
        }
    }
}

void Carousel::BeginUser() {
    StopScrollUpdate();
    StopSequence(_userSlide);
    _userSliding = true;
}

void Carousel::SlideToNext() {
    if (_containers.size() <= 1) return;
    BeginUser();
    _userSlide = StartSequence(UserSlide(+1));
}

void Carousel::SlideToPrevious() {
    if (_containers.size() <= 1) return;
    BeginUser();
    _userSlide = StartSequence(UserSlide(-1));
}

// Direction +1 ends on slot 1 and then turns the order; -1 and 0 both end on slot 0, but only -1
// can bring in the previous widget. It starts from the current position, so it can take over a
// slide or drag halfway.
Sequence Carousel::UserSlide(int direction) {
    const int n = int(_containers.size());
    const float s = n > 1 ? 1.0f / float(n - 1) : 0.0f;
    float u = s > 0 ? ScrollPosition() / s : 0.0f;  // in widget lengths
    // At rest on slot 0 nothing lies before it, so the order turns back and the shown widget moves
    // to slot 1. The loop sets the matching position before its first wait.
    if (direction < 0 && u <= 0.0001f) {
        RepositionWidgetsInContent(-1);
        u = 1.0f;
    }
    const float target = direction > 0 ? 1.0f : 0.0f;
    // The speed is constant, so a shorter way takes less time: at 0.25 s per slide it is 4 lengths
    // a second, and the last 0.4 takes 0.1 s.
    const float speed = 1.0f / std::max(0.05f, secondsPerUserSlide);
    while (std::fabs(u - target) > 0.0001f) {
        float step = engine()->deltaTime() * speed;
        u = u < target ? std::min(target, u + step) : std::max(target, u - step);
        SetScrollPosition(u * s);
        if (std::fabs(u - target) <= 0.0001f) break;
        co_await NextFrame{};
    }
    if (direction > 0) RepositionWidgetsInContent(+1);
    SetScrollPosition(0.0f);
    _userSliding = false;
    StartScrollUpdate();
}

void Carousel::DragBy(float pixels) {
    const int n = int(_containers.size());
    const float view = ViewportLength();
    if (n <= 1 || view <= 0) return;
    if (!_dragging) {
        BeginUser();
        _dragging = true;
        // Picks up wherever a stopped slide had got to, so the widget does not jump under the
        // finger.
        _dragUnits = ScrollPosition() * float(n - 1);
    }
    // Dragging toward the start shows the widget before the first slot: the order turns
    // back one step so that widget lies after the first slot instead.
    _dragUnits -= pixels / view;
    while (_dragUnits < 0.0f) {
        RepositionWidgetsInContent(-1);
        _dragUnits += 1.0f;
    }
    while (_dragUnits > 1.0f) {
        RepositionWidgetsInContent(+1);
        _dragUnits -= 1.0f;
    }
    SetScrollPosition(_dragUnits / float(n - 1));
}

void Carousel::EndDrag() {
    if (!_dragging) return;
    _dragging = false;
    // Past half way the swipe completes; short of it the widget springs back.
    if (_dragUnits >= 0.5f) {
        _userSlide = StartSequence(UserSlide(+1));
    } else {
        // Direction 0 rather than -1, because -1 near position 0 would fetch yet another widget.
        _userSlide = StartSequence(UserSlide(0));
    }
}

} // namespace korvane

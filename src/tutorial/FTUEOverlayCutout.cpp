#include "tutorial/FTUEOverlayCutout.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/CanvasGroup.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "tutorial/FTUEHighlightSoundTriggers.h"

namespace korvane {

namespace {
constexpr float kScreenW = float(Renderer::kLogicalWidth);
constexpr float kScreenH = float(Renderer::kLogicalHeight);
constexpr float kMargin = 24.0f;
constexpr float kPointerGap = 84.0f; // between the hole and the message, where the pointer sits
constexpr int kSearchEveryFrames = 15;

bool Shown(const Node* n) {
    if (!n || !n->activeInHierarchy() || n->pendingDestroy()) return false;
    if (CanvasGroup::EffectiveAlpha(n) < 0.05f) return false;
    RectF b = n->ScreenBounds();
    // A carousel's neighbours wait off screen: only what the player can see counts.
    const Vec2 centre{b.x + b.w / 2, b.y + b.h / 2};
    return b.w > 1 && b.h > 1 && centre.x >= 0 && centre.x < kScreenW && centre.y >= 0 && centre.y < kScreenH;
}

float Overlap(const RectF& a, const RectF& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

float Covered(const RectF& r, const std::vector<RectF>& words) {
    float area = 0;
    for (const RectF& w : words) area += Overlap(r, w);
    return area;
}

// The part of a label's rect its text takes, by its alignment.
RectF InkOf(const Label& label, const RectF& bounds, Vec2 rectSize) {
    auto preferred = label.PreferredSize(label.wrap() ? rectSize.x : 0.0f);
    if (!preferred || rectSize.x <= 0 || rectSize.y <= 0) return bounds;
    const float w = bounds.w * std::min(1.0f, preferred->x / rectSize.x);
    const float h = bounds.h * std::min(1.0f, preferred->y / rectSize.y);
    float x = bounds.x, y = bounds.y;
    if (label.hAlign() == Label::HAlign::eCenter) x += (bounds.w - w) / 2;
    if (label.hAlign() == Label::HAlign::eRight) x += bounds.w - w;
    if (label.vAlign() == Label::VAlign::eMiddle) y += (bounds.h - h) / 2;
    if (label.vAlign() == Label::VAlign::eBottom) y += bounds.h - h;
    return {x, y, w, h};
}

// On whole pixels: neighbouring masks and sliced panels then meet without a seam.
void SetRect(Node* n, float x, float y, float w, float h) {
    if (!n) return;
    const float x0 = std::round(x), y0 = std::round(y);
    const float x1 = std::round(x + std::max(0.0f, w)), y1 = std::round(y + std::max(0.0f, h));
    n->Place({0, 0}, {x0, y0}, {x1 - x0, y1 - y0});
}
} // namespace

Node* FTUEOverlayCutout::target() const { return _found.empty() ? nullptr : _found.front().get(); }

std::vector<Node*> FTUEOverlayCutout::found() const {
    std::vector<Node*> out;
    for (const auto& n : _found)
        if (n) out.push_back(n.get());
    return out;
}

void FTUEOverlayCutout::OnEnable() {
    _found.clear();
    _holeOpen = false;
    _placedFor = {-1, -1, -1, -1};
    _announced = false;
    _framesSinceSearch = kSearchEveryFrames;
    _time = 0;
    _flashes = 0;
    if (FTUEHighlightSoundTriggers* s = highlightSounds.get()) s->AllowLoopingAudio(true);
}

void FTUEOverlayCutout::FindTargets() {
    _found.clear();
    Node* root = searchRoot.get();
    if (!root || targets.empty()) return;
    for (const Target& t : targets) {
        std::vector<Node*> named;
        std::function<void(Node*)> walk = [&](Node* n) {
            if (!n->activeInHierarchy() || n->pendingDestroy()) return;
            if (n->name() == t.name && Shown(n)) named.push_back(n);
            for (auto& c : n->children()) walk(c.get());
        };
        walk(root);
        // As a player reads them: top to bottom, then left to right.
        std::stable_sort(named.begin(), named.end(), [](Node* a, Node* b) {
            RectF ra = a->ScreenBounds(), rb = b->ScreenBounds();
            if (std::abs(ra.y - rb.y) > 1.0f) return ra.y < rb.y;
            return ra.x < rb.x;
        });
        if (t.index >= 0 && size_t(t.index) < named.size()) _found.push_back(named[size_t(t.index)]);
    }
}

void FTUEOverlayCutout::Update(float deltaSeconds) {
    _time += deltaSeconds;
    if (!_holeOpen) return;
    // The ring breathes; its first flashes are heard.
    const float phase = std::fmod(_time, kPulseSeconds) / kPulseSeconds;
    if (CanvasGroup* g = highlight ? highlight->GetComponent<CanvasGroup>() : nullptr)
        g->alpha = 0.55f + 0.45f * (0.5f + 0.5f * std::cos(phase * 6.2831853f));
    const int flashes = int(_time / kPulseSeconds);
    if (flashes > _flashes) {
        _flashes = flashes;
        if (FTUEHighlightSoundTriggers* s = highlightSounds.get()) {
            s->PlayHighlightLoopOnce();
            if (_flashes >= kFlashesWithSound) s->AllowLoopingAudio(false);
        }
    }
}

void FTUEOverlayCutout::Layout() {
    // A found control that went away (its list was made anew) is looked for again at once.
    bool lost = std::any_of(_found.begin(), _found.end(), [](const Ref<Node>& n) { return !Shown(n.get()); });
    if (lost || _found.empty() || ++_framesSinceSearch >= kSearchEveryFrames) {
        FindTargets();
        _framesSinceSearch = 0;
    }
    _holeOpen = !_found.empty();
    if (_holeOpen) {
        float x0 = kScreenW, y0 = kScreenH, x1 = 0, y1 = 0;
        for (auto& n : _found) {
            RectF b = n->ScreenBounds();
            x0 = std::min(x0, b.x);
            y0 = std::min(y0, b.y);
            x1 = std::max(x1, b.x + b.w);
            y1 = std::max(y1, b.y + b.h);
        }
        _hole = {x0 - padding, y0 - padding, (x1 - x0) + 2 * padding, (y1 - y0) + 2 * padding};
        if (!_announced) {
            _announced = true;
            _time = 0;
            if (FTUEHighlightSoundTriggers* s = highlightSounds.get()) s->PlayHighlightAppear();
        }
    } else {
        _hole = {};
    }
    PlaceMasks();
    PlaceMessageAndPointer();
    if (Node* h = highlight.get()) {
        h->SetActive(_holeOpen);
        if (_holeOpen) {
            // The ring stays on screen even round a control that reaches the edge.
            const float x0 = std::max(2.0f, _hole.x - 10), y0 = std::max(2.0f, _hole.y - 10);
            const float x1 = std::min(kScreenW - 2, _hole.x + _hole.w + 10);
            const float y1 = std::min(kScreenH - 2, _hole.y + _hole.h + 10);
            SetRect(h, x0, y0, x1 - x0, y1 - y0);
        }
    }
    if (Node* c = fallbackClose.get()) c->SetActive(!targets.empty() && !_holeOpen);
}

void FTUEOverlayCutout::PlaceMasks() {
    Node* masks[] = {maskTop.get(), maskBottom.get(), maskLeft.get(), maskRight.get()};
    for (Node* m : masks)
        if (m) m->SetActive(blockAroundHole);
    if (!blockAroundHole) return;
    if (!_holeOpen) {
        // Nothing to show: one cover over everything.
        SetRect(maskTop.get(), 0, 0, kScreenW, kScreenH);
        for (Node* m : {maskBottom.get(), maskLeft.get(), maskRight.get()}) SetRect(m, 0, 0, 0, 0);
        return;
    }
    const float top = std::clamp(_hole.y, 0.0f, kScreenH);
    const float bottom = std::clamp(_hole.y + _hole.h, top, kScreenH);
    const float left = std::clamp(_hole.x, 0.0f, kScreenW);
    const float right = std::clamp(_hole.x + _hole.w, left, kScreenW);
    SetRect(maskTop.get(), 0, 0, kScreenW, top);
    SetRect(maskBottom.get(), 0, bottom, kScreenW, kScreenH - bottom);
    SetRect(maskLeft.get(), 0, top, left, bottom - top);
    SetRect(maskRight.get(), right, top, kScreenW - right, bottom - top);
}

std::vector<RectF> FTUEOverlayCutout::WordsAround() const {
    std::vector<RectF> words;
    Node* root = searchRoot.get();
    if (!root) return words;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (!n->activeInHierarchy() || n->pendingDestroy()) return;
        if (auto* label = n->GetComponent<Label>(); label && label->enabled() && !label->text().empty() && Shown(n)) {
            const RectF ink = InkOf(*label, n->ScreenBounds(), n->RectSize());
            // The control's own words are what the hole shows.
            const Vec2 c{ink.x + ink.w / 2, ink.y + ink.h / 2};
            const bool inside =
                c.x >= _hole.x && c.x <= _hole.x + _hole.w && c.y >= _hole.y && c.y <= _hole.y + _hole.h;
            if (!inside) words.push_back(ink);
        }
        for (auto& c : n->children()) walk(c.get());
    };
    walk(root);
    return words;
}

void FTUEOverlayCutout::PlaceMessageAndPointer() {
    Node* box = message.get();
    Node* arrow = pointer.get();
    // The fallback's row is there only while the fallback shows.
    if (box && messageHeight > 0)
        box->size.y = messageHeight - (fallbackClose != nullptr && _holeOpen ? fallbackRowHeight : 0.0f);
    const float boxH = box ? box->RectSize().y : 0.0f;
    const float boxW = box ? box->RectSize().x : 0.0f;
    if (arrow) arrow->SetActive(_holeOpen && !messagePinned);
    if (!_holeOpen || messagePinned) {
        if (box) SetRect(box, (kScreenW - boxW) / 2, kScreenH * messageCentreWithoutHole - boxH / 2, boxW, boxH);
        return;
    }
    // Beside the hole, on the side with more room; the pointer between them.
    const float holeCentre = _hole.y + _hole.h / 2;
    const bool above = holeCentre > kScreenH / 2;
    const Vec2 s = arrow ? arrow->size : Vec2{0, 0};
    const bool moved = std::fabs(_placedFor.x - _hole.x) > 0.5f || std::fabs(_placedFor.y - _hole.y) > 0.5f ||
                       std::fabs(_placedFor.w - _hole.w) > 0.5f || std::fabs(_placedFor.h - _hole.h) > 0.5f ||
                       _placedForHeight != boxH;
    if (moved) {
        _placedFor = _hole;
        _placedForHeight = boxH;
        const std::vector<RectF> words = WordsAround();
        const float lowest = kMargin, highest = kScreenH - kMargin - boxH;
        // Next to the hole unless that covers words the player may need and a place further
        // out on the same side covers fewer (each step away counts against it a little).
        const float beside =
            std::clamp(above ? _hole.y - kPointerGap - boxH : _hole.y + _hole.h + kPointerGap, lowest, highest);
        _messageY = beside;
        float best = Covered({(kScreenW - boxW) / 2, beside, boxW, boxH}, words);
        for (float y = beside; best > 0;) {
            y += above ? -8.0f : 8.0f;
            if (y < lowest || y > highest) break;
            const float score = Covered({(kScreenW - boxW) / 2, y, boxW, boxH}, words) + 4.0f * std::fabs(y - beside);
            if (score < best) {
                best = score;
                _messageY = y;
            }
        }
        // The pointer slides along the hole's edge off a heading that stands there.
        const float lo = std::max(kMargin + s.x / 2, _hole.x + s.x / 2 + 4);
        const float hi = std::min(kScreenW - kMargin - s.x / 2, _hole.x + _hole.w - s.x / 2 - 4);
        const float centre = std::clamp(_hole.x + _hole.w / 2, kMargin + s.x / 2, kScreenW - kMargin - s.x / 2);
        auto pointerAt = [&](float cx) {
            // The whole of its bobbing.
            const float y0 = above ? _hole.y - s.y - 14 : _hole.y + _hole.h - 2;
            return RectF{cx - s.x / 2, y0, s.x, s.y + 16};
        };
        _pointerX = centre;
        float bestPointer = Covered(pointerAt(centre), words);
        for (float cx = lo; bestPointer > 0 && cx <= hi; cx += 8.0f) {
            const float score = Covered(pointerAt(cx), words) + 0.5f * std::fabs(cx - centre);
            if (score < bestPointer) {
                bestPointer = score;
                _pointerX = cx;
            }
        }
    }
    const float y = std::clamp(_messageY, kMargin, kScreenH - kMargin - boxH);
    if (box) SetRect(box, (kScreenW - boxW) / 2, y, boxW, boxH);
    // Pushed against the screen's edge, the message may reach the hole: no room for the arrow.
    const float gap = above ? _hole.y - (y + boxH) : y - (_hole.y + _hole.h);
    const bool room = arrow && gap >= s.y + 8;
    if (arrow) arrow->SetActive(room);
    if (arrow && room) {
        const float bob = 8.0f * std::sin(_time * 6.2831853f / 0.9f);
        // The arrow is drawn pointing down; above the hole it points down, below it up.
        const float ay = above ? _hole.y - s.y - 6 - bob : _hole.y + _hole.h + 6 + bob;
        arrow->SetAnchors({0, 0}, {0, 0});
        arrow->pivot = {0.5f, 0.5f};
        arrow->anchoredPosition = {_pointerX, ay + s.y / 2};
        arrow->rotation = above ? 0.0f : 180.0f;
    }
}

} // namespace korvane

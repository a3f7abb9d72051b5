/*
 * Plays a user's taps, typing and waiting through the engine's input, running frames so that each
 * action takes effect before the call returns. Type builds on Tap, and Tap on CanTap.
 */
#include "platform/TestDriver.h"

#include <cmath>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"

namespace korvane {

Node* TestDriver::Find(const std::string& path) const { return _engine.Find(path); }

namespace {
bool IsSelfOrBelow(const Node* n, const Node* top) {
    for (; n; n = n->parent())
        if (n == top) return true;
    return false;
}
Vec2 Centre(const Node* n) {
    Vec2 s = n->RectSize();
    return n->LocalToScreen().Apply({s.x / 2, s.y / 2});
}
} // namespace

bool TestDriver::CanTap(const std::string& path) const {
    return _engine.input().QueryPressOn(Find(path)).Reaches(Find(path));
}

bool TestDriver::Tap(const std::string& path) {
    // Checked first, so a refused tap sends no input and runs no frame.
    if (!CanTap(path)) return false;
    _engine.input().Tap(Centre(Find(path)));
    _engine.Frame(1.0 / 60.0);
    return true;
}

bool TestDriver::Type(const std::string& path, const std::string& text) {
    if (!Tap(path)) return false;
    Component* f = _engine.input().focused();
    // Focus may have gone to another field; the text is sent only if it lies within the tapped
    // node.
    if (!f || !IsSelfOrBelow(f->node(), Find(path))) return false;
    _engine.input().Text(text);
    _engine.Frame(1.0 / 60.0);
    return true;
}

void TestDriver::Advance(double seconds) {
    // Rounds up to whole frames: 0.51 s is 30.6, so 31 frames. The small subtraction keeps
    // rounding noise from adding one.
    int frames = int(std::ceil(seconds * 60.0 - 1e-9));
    _engine.RunFrames(frames, 1.0 / 60.0);
}

} // namespace korvane

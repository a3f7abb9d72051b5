/*
 * Plays numbered clips on a card by sampling a pose each frame and writing it to the motion node
 * and the canvas groups. A trigger on the animator leads to Play, which resets the clock, and
 * Update then advances it until the length is reached.
 */
#include "ui/cards/CombatCardAnimHandler.h"

#include <algorithm>

#include "platform/Animator.h"
#include "platform/CanvasGroup.h"
#include "platform/Node.h"
#include "ui/cards/CombatCardController.h"
#include "ui/cards/CombatCardControllerAnimInfoManager.h"

namespace korvane {

void CombatCardAnimHandler::Awake() {
    if (Animator* a = controller.get()) {
        // The listener holds a Ref and checks it when called, instead of relying on a raw pointer
        // to this handler.
        Ref<CombatCardAnimHandler> self = this;
        _listener = a->OnTrigger(this, kChangeTrigger, [self] {
            CombatCardAnimHandler* h = self.get();
            if (!h || !h->controller) return;
            h->Play(h->controller->GetInteger(kDesiredAnimationParameter));
        });
    }
}

void CombatCardAnimHandler::OnDestroy() {
    _listener.Remove();
}

void CombatCardAnimHandler::Play(int animNumber) {
    auto* info = CombatCardControllerAnimInfoManager::Instance();
    _current = animNumber;
    _time = 0;
    _flipped = false;
    _playing = true;
    _length = info ? info->GetLength(animNumber) : 1.0f;
    // A step of zero applies the first pose at once, so the old pose is not shown for another
    // frame.
    Update(0.0f);
}

void CombatCardAnimHandler::ResetPose() {
    _playing = false;
    _current = 0;
    _pose = CardAnimationPose{};
    Apply(_pose);
}

void CombatCardAnimHandler::Update(float dt) {
    if (!_playing) return;
    _time += dt;
    auto* info = CombatCardControllerAnimInfoManager::Instance();
    const CardAnimationClip* clip = info ? info->Clip(_current) : nullptr;
    // A late frame is held to the end: 0.65 s into a 0.6 s clip samples 0.6, so the final pose is
    // reached exactly.
    float t = std::min(_time, _length);
    if (clip) {
        _pose = clip->Sample(t);
        Apply(_pose);
        if (!_flipped && clip->flipTime && t >= *clip->flipTime) {
            // Set before the call, so the view hears of the flip once per Play, even when a long
            // frame skips past the instant.
            _flipped = true;
            if (CombatCardController* v = view.get()) v->FlipPointReached();
        }
    }
    if (_time >= _length) _playing = false;
}

void CombatCardAnimHandler::Apply(const CardAnimationPose& p) {
    Node* m = motion.get();
    if (!m) return;
    float h = m->RectSize().y;
    m->localScale = {p.scaleX, p.scaleY};
    m->rotation = p.rotation;
    // Both offsets use the height: at 200 high, an offset of 0.5 moves 100 on either axis. The
    // position is overwritten, not added to.
    m->anchoredPosition = {p.offsetX * h, p.offsetY * h};
    if (CanvasGroup* g = motionGroup.get()) g->alpha = p.alpha;
    for (auto& glow : glows)
        if (CanvasGroup* g = glow.get()) g->alpha = p.glow;
}

} // namespace korvane

/*
 * Each matching trigger lights the highlight and zeroes a frame counter. Update drives the alpha
 * along a cosine wave while lit, and lowers it towards 0 after the counter passes 3.
 */
#include "ui/widgets/PulseOnTrigger.h"

#include <algorithm>
#include <cmath>

#include "platform/Animator.h"
#include "platform/CanvasGroup.h"

namespace korvane {

void PulseOnTrigger::Awake() {
    if (Animator* a = controller.get()) {
        Ref<PulseOnTrigger> self = this;
        _listener = a->OnTrigger(this, triggerName, [self] {
            if (PulseOnTrigger* p = self.get()) {
                // Only a glow that was out restarts the wave, so repeated triggers cause no jump.
                if (!p->_lit) p->_phase = 0;
                p->_lit = true;
                p->_framesSinceTrigger = 0;
            }
        });
    }
    if (CanvasGroup* g = highlight.get()) g->alpha = 0;
}

void PulseOnTrigger::OnDestroy() {
    _listener.Remove();
}

void PulseOnTrigger::Update(float dt) {
    CanvasGroup* g = highlight.get();
    if (!g) return;
    // The trigger comes every frame while it holds; a few frames without it end the glow.
    if (++_framesSinceTrigger > 3) _lit = false;
    if (_lit) {
        _phase += dt * pulsesPerSecond;
        // Phase 0 gives 0 and phase 0.5 gives 1, so a glow begins at lowAlpha.
        float wave = 0.5f - 0.5f * std::cos(_phase * 6.2831853f);
        g->alpha = lowAlpha + (highAlpha - lowAlpha) * wave;
    } else {
        g->alpha = std::max(0.0f, g->alpha - dt * 3.0f);
    }
}

} // namespace korvane

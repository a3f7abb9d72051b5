/*
 * Crossfades a tab button's two looks and scales it, with both requests going through Fade.
 */
#include "ui/tabs/GameTabSwitcherObject.h"

#include "core/Utility.h"
#include "platform/CanvasGroup.h"
#include "platform/Node.h"
#include "ui/tabs/GameTabManager.h"
#include "ui/tabs/GameTabSwitcher.h"

namespace korvane {

eGameTab GameTabSwitcherObject::myTabName() {
    if (_myTabName == eGameTab::eINVALID) _myTabName = ParseGameTab(Utility::FixForStraySpaces(myTabNameAsString));
    return _myTabName;
}

void GameTabSwitcherObject::Fade(bool on) {
    // Changes at once, so selected() gives the requested state even while the fades run.
    _selected = on;
    float t = 0.5f;
    if (GameTabSwitcher* s = mySwitcher.get())
        if (GameTabManager* m = s->myManager.get()) t = m->mTimeForTransitions;
    // Stops the running tweens first, so a quick reversal does not leave two pulling on the same
    // value.
    _on.Kill();
    _off.Kill();
    _scale.Kill();
    if (CanvasGroup* g = onObject.get()) _on = Tweens::Fade(g, on ? 1.0f : 0.0f, t);
    if (CanvasGroup* g = offObject.get()) _off = Tweens::Fade(g, on ? 0.0f : 1.0f, t);
    float s = on ? selectedScaleFactor : 1.0f;
    // Scaling takes half the fade time, 0.25 s for a 0.5 s transition, and eBackOut overshoots
    // slightly before settling.
    _scale = Tweens::Scale(node(), {s, s}, t * 0.5f).SetEase(Ease::eBackOut);
}

void GameTabSwitcherObject::RequestSelected() { Fade(true); }
void GameTabSwitcherObject::RequestUnselected() { Fade(false); }

} // namespace korvane

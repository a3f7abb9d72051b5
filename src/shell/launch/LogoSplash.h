#pragma once
#include "platform/Node.h"
#include "platform/Sequence.h"
#include "shell/launch/LaunchSceneHandler.h"
#include "shell/launch/SplashParts.h"

namespace korvane {

// What the three logo splashes share: the logo's visibility is its own group's alpha, a
// presentation is started once (a second PresentLogo while one runs is ignored), the
// presentation handle is held while the logo presents, and the handler removes its object
// when it is done.
template <class T>
class LogoSplash : public LaunchSceneHandler<T> {
public:
    void PresentLogo(float initialFadeInTime) {
        if (_presentation.IsRunning()) return;
        SplashParts::SetAlpha(SplashParts::GroupOf(this), 1.0f);
        _presentationHeld = true;
        _presentation = this->StartSequence(Presentation(initialFadeInTime));
    }
    bool presentationActive() const { return _presentationHeld; }
    void RemoveLogoHandler() {
        if (this->node()) this->node()->Destroy();
    }
    void Start() override { this->ready = this->registered(); }

protected:
    virtual Sequence Presentation(float t) = 0;
    void DropPresentationHandle() { _presentationHeld = false; }

private:
    SequenceHandle _presentation;
    bool _presentationHeld = false;
};

} // namespace korvane

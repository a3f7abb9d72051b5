#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Tween.h"
#include "platform/Event.h"
#include "ui/tabs/GameTabTypes.h"

namespace korvane {

class CanvasGroup;
class GameTab3DBlender;
class GameTabManager;

// One panel of the hub under the tab buttons. It fades in when asked to activate and out
// when asked to deactivate; once faded out it switches itself off. The lists on a tab hang
// on its three callbacks.
class GameTab : public Component {
public:
    enum class eRequestState { eActivate = 0, eDeactivate = 1 };

    std::string tabHeaderString;
    Ref<GameTabManager> myManager;
    bool initiallyActive = false;
    eRequestState currentRequestState = eRequestState::eDeactivate;
    bool actuallyDeactivatePending = false;
    std::string myTabNameAsString = "eINVALID";

    Event<> OnRequestActivate;
    Event<> OnRequestDeactivate;
    Event<> OnActuallyDeactivate;

    // Parsed from the name text on first use and kept.
    eGameTab myTabName();
    bool activeForUpdatingOfParts() const { return currentRequestState == eRequestState::eActivate; }

    // A request for the state the tab is already in does nothing (no fade, no callback).
    virtual void RequestActivate();
    void RequestDeactivate();
    void ActuallyDeactivate();

    CanvasGroup* group() const;

    void Awake() override;
    void Update(float deltaSeconds) override;
    std::string TypeName() const override { return "GameTab"; }

protected:
    float TransitionTime() const;

private:
    void SetInput(bool on);
    eGameTab _myTabName = eGameTab::eINVALID;
    TweenHandle _fade;
};

} // namespace korvane

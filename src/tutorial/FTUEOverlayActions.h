#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "ui/FTUEOverlayTypes.h"

namespace korvane {

// A tutorial step: the behaviour one overlay carries (what it does when shown, what ends it,
// what follows). It sits on the overlay's panel; its controls (AdvanceFTUE, CloseFTUE) call it.
class FTUEOverlayActions : public Component {
public:
    // The overlay came up.
    virtual void RequestActivate() = 0;
    // The overlay went (hidden, or replaced by another). A step that listens to a screen stops
    // listening here, so that a later event never acts over a newer overlay.
    virtual void RequestDeactivate() {}
    // The overlay's advance and close controls.
    virtual void UserAdvanceTapped() {}
    virtual void RequestClose() {}
    std::string TypeName() const override { return "FTUEOverlayActions"; }

protected:
    // "<class name> RequestActivate", and the handlers' short lines, to the overlay switch.
    void Log(const std::string& line) const;
    void LogActivate() const { Log(TypeName() + " RequestActivate"); }
    // Hides this step's overlay, only while it is the one showing.
    void HideThisOverlay();
    // Replaces whatever shows by the named overlay.
    static void Show(eFTUEOverlays overlay);
};

// Ended by its close control alone: the overlay is hidden.
class FTUEOverlayActions_CloseOnly : public FTUEOverlayActions {
public:
    void RequestActivate() override;
    void RequestClose() override;
    std::string TypeName() const override { return "FTUEOverlayActions_CloseOnly"; }
};

// A step that listens to one of a screen's parameterless events while its overlay shows.
class FTUEOverlayListeningActions : public FTUEOverlayActions {
public:
    void RequestDeactivate() override { StopListening(); }
    bool listening() const { return _listener.active(); }

protected:
    template <class Step>
    void ListenTo(Event<>& event, void (Step::*handler)()) {
        StopListening();
        Step* self = static_cast<Step*>(this);
        _listener = event.Add(this, [self, handler] { (self->*handler)(); });
    }
    void StopListening() { _listener.Remove(); }

private:
    Subscription _listener;
};

} // namespace korvane

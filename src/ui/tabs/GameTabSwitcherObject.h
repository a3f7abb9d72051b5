#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Tween.h"
#include "ui/tabs/GameTabTypes.h"

namespace korvane {

class CanvasGroup;
class GameTabSwitcher;

// One tab button: a selected and an unselected look, crossfaded. The selected button is
// drawn in front of its neighbours and a little larger.
class GameTabSwitcherObject : public Component {
public:
    Ref<GameTabSwitcher> mySwitcher;
    std::string myTabNameAsString = "eINVALID";
    Ref<CanvasGroup> onObject, offObject;
    float selectedScaleFactor = 1.0f;

    eGameTab myTabName();
    bool selected() const { return _selected; }
    void RequestSelected();
    void RequestUnselected();
    std::string TypeName() const override { return "GameTabSwitcherObject"; }

private:
    void Fade(bool on);
    eGameTab _myTabName = eGameTab::eINVALID;
    bool _selected = false;
    TweenHandle _on, _off, _scale;
};

} // namespace korvane

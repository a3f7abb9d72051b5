#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Tween.h"

namespace korvane {

class GameTab;
class GameTabManager;
class Label;

// The hub's header and footer: the active tab's title (the old one fades out as the new one
// fades in), the debug button of development builds, and a footer line that greets the
// player and then shows a tip each time a tab is shown.
class GameTabCommon : public Component {
public:
    Ref<GameTabManager> myManager;
    Ref<Node> debugButton;
    Ref<Label> tabHeaderText;
    Ref<Label> tabHeaderOutText;  // made on creation
    Ref<Label> footerText;
    std::vector<std::string> tipTexts;

    void RequestActivate(GameTab* activatingTab);
    void InitiallyActiveSetHeader(const std::string& name);
    void SelectDebugMenu();

    // "Monday" ... "Sunday" for a local date.
    static std::string DayOfWeekName(const class DateTime& localDate);

    void Awake() override;
    std::string TypeName() const override { return "GameTabCommon"; }

private:
    float TransitionTime() const;
    TweenHandle _headerFade, _outroFade;
    bool _greetingKept = false;
};

} // namespace korvane

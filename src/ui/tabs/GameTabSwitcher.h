#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "ui/tabs/GameTabTypes.h"

namespace korvane {

class GameTabManager;
class GameTabSwitcherObject;

// The row of tab buttons. A button names its tab by its member name; the switcher asks the
// manager for that tab, and shows which tab is on (with the tab's sound when asked).
class GameTabSwitcher : public Component {
public:
    Ref<GameTabManager> myManager;
    std::vector<Ref<GameTabSwitcherObject>> myObjects;

    void SwitchButtonPressed(const std::string& tabToSwitchString);
    void ShowTab(eGameTab requestedTabName, bool playTabActivateAudio);
    GameTabSwitcherObject* ButtonFor(eGameTab tab) const;

    void Start() override;
    std::string TypeName() const override { return "GameTabSwitcher"; }

private:
    void FillMap();
    std::map<eGameTab, Ref<GameTabSwitcherObject>> mNameToObjectMap;
};

} // namespace korvane

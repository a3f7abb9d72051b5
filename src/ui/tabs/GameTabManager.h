#pragma once
#include "platform/Event.h"
#include <map>
#include <vector>

#include "core/ManagerInstance.h"
#include "core/Utility.h"
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "ui/tabs/GameTabTypes.h"

namespace korvane {

class GameTab;
class GameTabCommon;
class GameTabSwitcher;

// The hub: switches its tabs, keeps the header, footer and tab buttons in step, shows the
// active tab again whenever the last modal screen closes, and watches for the two screens
// the hub puts in front of the player: the client update prompt and the daily reward.
class GameTabManager : public Component {
public:
    static Utility::ConditionalDebug DEBUG_GAMETAB_MANAGER;
    // The hub that is running, or null.
    static GameTabManager* Instance() { return ManagerInstance<GameTabManager>::Instance(); }

    // How often the watch looks while nothing is due.
    static constexpr double kWatchIntervalSeconds = 2.0;

    float mTimeForTransitions = 0.5f;
    Ref<GameTabSwitcher> mSwitcher;
    Ref<GameTabCommon> mCommon;
    std::vector<Ref<GameTab>> maTabs;

    GameTab* mainActiveTab() const { return _mainActiveTab.get(); }
    GameTab* Tab(eGameTab name) const;

    void SwitcherRequestedTab(eGameTab requestedTab);
    void ShowTab(eGameTab requestedTabName, bool playTabShowSound);
    void HideAllTabs();
    void RefreshForNewTopDisplay();
    void SelectSettings();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "GameTabManager"; }

private:
    Sequence DelayedActivation(Ref<GameTab> tab);
    Sequence RequiredModalWatch();
    // True when the screen exists to be pushed (a missing one is reported once).
    bool CanPush(int modal);

    std::map<eGameTab, Ref<GameTab>> mNameToTabMap;
    Ref<GameTab> _mainActiveTab;
    Subscription _lastModalListener;
    bool _registered = false;
    std::vector<int> _warnedMissing;
};

} // namespace korvane

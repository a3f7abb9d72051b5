/*
 * Routes the showing of a tab through ShowTab, which updates the tabs, then the header and footer,
 * then the buttons. Awake has to come first, as it fills the name map and wakes the tabs; Start
 * then titles the initially active tab, starts its delayed showing and the modal watch, and
 * listens for the last modal closing. _mainActiveTab remembers which tab a refresh shows again.
 */
#include "ui/tabs/GameTabManager.h"

#include "ui/UiProbes.h"

#include <algorithm>
#include <memory>

#include "backend/VersionManager.h"
#include "platform/Node.h"
#include "rules/CalendarManager.h"
#include "ui/ModalManager.h"
#include "ui/tabs/GameTab.h"
#include "ui/tabs/GameTabCommon.h"
#include "ui/tabs/GameTabSwitcher.h"

namespace korvane {

Utility::ConditionalDebug GameTabManager::DEBUG_GAMETAB_MANAGER{false, "GameTabManager"};

void GameTabManager::Awake() {
    _registered = ManagerInstance<GameTabManager>::Register(this, "GameTabManager recreation attempt");
    for (auto& t : maTabs) {
        GameTab* tab = t.get();
        if (!tab) continue;
        tab->myManager = this;
        // The name is parsed on demand, so the key is right even before the tab has woken. If two
        // tabs share a name, the later one takes the map entry.
        mNameToTabMap[tab->myTabName()] = tab;
        // Every tab wakes now, so each runs its own creation before the first frame.
        tab->node()->SetActive(true);
    }
    // Tools outside the hub (the script driver) ask which tab shows.
    if (_registered)
        UiProbes::ActiveTabName() = [] {
            GameTabManager* m = Instance();
            GameTab* tab = m ? m->mainActiveTab() : nullptr;
            return tab ? EnumNameString(tab->myTabName()) : std::string();
        };
}

void GameTabManager::Start() {
    for (auto& t : maTabs) {
        GameTab* tab = t.get();
        if (!tab || !tab->initiallyActive) continue;
        if (GameTabCommon* common = mCommon.get()) common->InitiallyActiveSetHeader(tab->tabHeaderString);
        StartSequence(DelayedActivation(tab));
        // Set without waiting for the delayed showing, so a modal that closes in the meantime has
        // a tab to refresh. With several initially active tabs the last one stands.
        _mainActiveTab = tab;
    }
    StartSequence(RequiredModalWatch());
    if (ModalManager* modals = ModalManager::Instance()) {
        Ref<GameTabManager> self = this;
        _lastModalListener = modals->OnRemovingLastModal.Add(this, [self] {
            if (GameTabManager* m = self.get()) m->RefreshForNewTopDisplay();
        });
    }
}

void GameTabManager::OnDestroy() {
    // An instance that failed to register did not install the probe, and clearing it would cut off
    // the registered hub.
    if (_registered) UiProbes::ActiveTabName() = nullptr;
    _lastModalListener.Remove();
    if (_registered) ManagerInstance<GameTabManager>::Unregister(this, "GameTabManager");
}

GameTab* GameTabManager::Tab(eGameTab name) const {
    auto it = mNameToTabMap.find(name);
    return it == mNameToTabMap.end() ? nullptr : it->second.get();
}

// Waits two frames, then shows the tab, or puts up the update screen in its place when an update
// is forced. The tab is looked up after the wait because it may be gone by then.
Sequence GameTabManager::DelayedActivation(Ref<GameTab> tab) {
    co_await NextFrame{};
    co_await NextFrame{};
    if (VersionManager::NeedsForcedUpdate()) {
        if (ModalManager* modals = ModalManager::Instance(); modals && CanPush(int(eModals::eUpdate_ForcedOrOptional)))
            modals->PushModal(eModals::eUpdate_ForcedOrOptional);
    } else if (GameTab* t = tab.get()) {
        ShowTab(t->myTabName(), false);
    }
}

bool GameTabManager::CanPush(int modal) {
    ModalManager* modals = ModalManager::Instance();
    if (modals && modals->ModalFor(eModals(modal))) return true;
    // The watch can ask on every frame while a screen is due; remembering the reported ones keeps
    // the log to one warning per screen.
    if (std::find(_warnedMissing.begin(), _warnedMissing.end(), modal) == _warnedMissing.end()) {
        _warnedMissing.push_back(modal);
        Utility::DebugWarning("GameTabManager", "the hub cannot show " + EnumNameString(eModals(modal)) +
                                                    ": the screen is not in the game yet");
    }
    return false;
}

Sequence GameTabManager::RequiredModalWatch() {
    co_await Seconds{0.1};
    co_await NextFrame{};
    for (;;) {
        const bool update = VersionManager::NeedsPromptForUpdate();
        CalendarManager* calendar = CalendarManager::Instance();
        const bool daily = calendar && calendar->pendingDailyPlayReward();
        if (!update && !daily) {
            // With nothing due the watch looks about every 2 seconds; once something is due it
            // looks each frame, so the screen comes up soon after the last modal closes.
            co_await Seconds{kWatchIntervalSeconds};
            co_await NextFrame{};
            continue;
        }
        ModalManager* modals = ModalManager::Instance();
        if (modals && modals->noModals()) {
            // The update prompt always comes before the day's reward.
            if (update) {
                if (CanPush(int(eModals::eUpdate_ForcedOrOptional))) modals->PushModal(eModals::eUpdate_ForcedOrOptional);
            } else if (CanPush(int(eModals::eDaily_Top))) {
                modals->PushModalWithRecord(eModals::eDaily_Top,
                                            std::make_shared<CalendarManager_ModalPassParams>(CalendarManager::LocalDateNow()));
            }
        }
        // Each pass has to reach a wait: without this one, a prompt held back by an open modal
        // would keep the loop spinning within a single frame.
        co_await NextFrame{};
    }
}

void GameTabManager::SwitcherRequestedTab(eGameTab requestedTab) {
    if (mNameToTabMap.count(requestedTab)) ShowTab(requestedTab, true);
}

// The other tabs are sent away before the new one is activated. A name without a tab leaves the
// tabs and _mainActiveTab as they are but still reaches the switcher.
void GameTabManager::ShowTab(eGameTab name, bool playTabShowSound) {
    if (GameTab* tab = Tab(name)) {
        _mainActiveTab = tab;
        for (auto& other : maTabs)
            if (GameTab* o = other.get(); o && o != tab) o->RequestDeactivate();
        tab->RequestActivate();
        if (GameTabCommon* common = mCommon.get()) common->RequestActivate(tab);
    }
    if (GameTabSwitcher* switcher = mSwitcher.get()) switcher->ShowTab(name, playTabShowSound);
}

void GameTabManager::HideAllTabs() {
    for (auto& t : maTabs)
        if (GameTab* tab = t.get()) tab->RequestDeactivate();
    // With no main tab, RefreshForNewTopDisplay does nothing until ShowTab sets one again.
    _mainActiveTab = nullptr;
}

// A tab that is already active does not fade again, but the pass still runs an override's extra
// work, such as the tutorial check in GameTab_Base, and brings the sound and footer handling.
void GameTabManager::RefreshForNewTopDisplay() {
    if (GameTab* tab = _mainActiveTab.get()) ShowTab(tab->myTabName(), true);
}

void GameTabManager::SelectSettings() {
    if (ModalManager* modals = ModalManager::Instance()) modals->PushModal(eModals::eSettings_Top);
}

} // namespace korvane

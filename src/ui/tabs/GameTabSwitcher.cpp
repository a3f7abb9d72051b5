/*
 * Turns button presses into tab requests and marks the chosen button. A press goes to the manager,
 * which calls back into ShowTab here if it has that tab, so the buttons change only through the
 * manager. Both directions rely on the map from tab to button.
 */
#include "ui/tabs/GameTabSwitcher.h"

#include "audio/SoundManager.h"
#include "core/Utility_Assert.h"
#include "platform/Node.h"
#include "ui/tabs/GameTabManager.h"
#include "ui/tabs/GameTabSwitcherObject.h"

namespace korvane {

// Rebuilds from scratch, so a repeat call is harmless; of two buttons with one name the later is
// kept.
void GameTabSwitcher::FillMap() {
    mNameToObjectMap.clear();
    for (auto& o : myObjects)
        if (GameTabSwitcherObject* b = o.get()) mNameToObjectMap[b->myTabName()] = b;
}

void GameTabSwitcher::Start() { FillMap(); }

GameTabSwitcherObject* GameTabSwitcher::ButtonFor(eGameTab tab) const {
    auto it = mNameToObjectMap.find(tab);
    return it == mNameToObjectMap.end() ? nullptr : it->second.get();
}

void GameTabSwitcher::SwitchButtonPressed(const std::string& text) {
    if (GameTabManager* m = myManager.get()) m->SwitcherRequestedTab(ParseGameTab(text));
}

void GameTabSwitcher::ShowTab(eGameTab tab, bool playTabActivateAudio) {
    // The manager may show the first tab before this switcher's first frame.
    if (mNameToObjectMap.empty()) FillMap();
    GameTabSwitcherObject* button = ButtonFor(tab);
    if (!button) {
        // Returning here leaves the earlier selection in place.
        Utility_Assert::Fail("We have a game TAB without a matching TAB-SELECTION object : " + EnumNameString(tab));
        return;
    }
    for (auto& [name, other] : mNameToObjectMap)
        if (GameTabSwitcherObject* o = other.get(); o && o != button) o->RequestUnselected();
    button->RequestSelected();
    // Being the last sibling draws the enlarged button over its neighbours.
    button->node()->SetAsLastSibling();
    if (!playTabActivateAudio) return;
    using SD = SoundManager::eSoundDefine;
    switch (tab) {
    case eGameTab::eVault: SoundManager::PlaySound(SD::button_vault); break;
    case eGameTab::eBase: SoundManager::PlaySound(SD::button_base); break;
    case eGameTab::eTeam: SoundManager::PlaySound(SD::button_team); break;
    default: break;
    }
}

} // namespace korvane

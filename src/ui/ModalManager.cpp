/*
 * Runs the modal screens as a stack, with the top at the back of mActiveModals, using a name map
 * built in Awake. A push activates a screen and appends it; a pop removes the top, starts its exit
 * and can refresh the screen beneath. The compound exits are built from these two. A local save is
 * requested on every push and whenever a pop leaves or finds the stack empty.
 */
#include "ui/ModalManager.h"

#include <algorithm>

#include "state/UserDataManager.h"
#include "ui/Modal.h"

namespace korvane {

Utility::ConditionalDebug ModalManager::DEBUG_MODAL_MANAGER{false, "ModalManager"};

void ModalManager::Awake() {
    // Not one of the managers under the persistent root: it lives with the interface that
    // holds its screens, and goes when that interface's scene goes.
    _registered = ManagerInstance<ModalManager>::Register(this, "ModalManager recreation attempt - Destroying new instance");
    // A duplicate destroys its own node and returns before it wakes any screens.
    if (!_registered) {
        if (node()) node()->Destroy();
        return;
    }
    mActiveModals.clear();
    mNameToModalMap.clear();
    for (Modal* screen : maModals) {
        if (screen == nullptr) continue;
        // For screens sharing a name the last one wins, and names that fail to parse all share
        // eINVALID.
        mNameToModalMap[screen->myModalName()] = screen;
        // Every screen wakes before the first frame, then hides itself until pushed.
        screen->node()->SetActive(true);
    }
}

void ModalManager::OnDestroy() {
    if (_registered || Instance() != this) UnregisterSingle(this, "ModalManager");
}

void ModalManager::RequestLocalSave() { UserDataManager::RequestLocalSaveOnInstance(); }

Modal* ModalManager::ModalFor(eModals name) const {
    auto it = mNameToModalMap.find(name);
    return it == mNameToModalMap.end() ? nullptr : it->second;
}

void ModalManager::PushModal(eModals modalName) { PushModal(modalName, nullptr); }

void ModalManager::PushModal(eModals modalName, std::shared_ptr<IModalPassedData> dataToPass) {
    Modal* screen = ModalFor(modalName);
    // Unknown names and screens anywhere in the stack are skipped, though the save is still
    // requested. A screen fading out has already left the stack and can be pushed again.
    if (screen && std::find(mActiveModals.begin(), mActiveModals.end(), screen) == mActiveModals.end()) {
        Utility::ConditionalDebugLog(DEBUG_MODAL_MANAGER, "PushModal : " + EnumNameString(modalName));
        screen->RequestActivate(std::move(dataToPass));
        screen->node()->SetAsLastSibling();
        mActiveModals.push_back(screen);
    }
    RequestLocalSave();
}

void ModalManager::PopModal(bool refreshNewTop) {
    if (mActiveModals.empty()) {
        RequestLocalSave();
        return;
    }
    Modal* top = mActiveModals.back();
    // Removed before its exit starts, so a body that calls the manager from RequestDeactivate sees
    // the stack without it.
    mActiveModals.pop_back();
    Utility::ConditionalDebugLog(DEBUG_MODAL_MANAGER, "PopModal : " + EnumNameString(top->myModalName()));
    top->RequestDeactivate();
    if (mActiveModals.empty()) {
        // Listeners run with the stack already empty and before the save request, while the last
        // screen is still fading out.
        OnRemovingLastModal.Invoke();
        // Back on the hub: a good moment to keep what the screens changed.
        RequestLocalSave();
    } else if (refreshNewTop) {
        mActiveModals.back()->RefreshForOnTopAgain();
    }
}

void ModalManager::PopModal() { PopModal(true); }

void ModalManager::PopModals(int numToPop) {
    // Only the last pop refreshes: for 3 the arguments are false, false, true, so screens passed
    // on the way are not refreshed. Zero or less pops nothing.
    for (int k = numToPop; k >= 1; --k) PopModal(k == 1);
}

void ModalManager::PopAllModals() {
    while (!mActiveModals.empty()) PopModal(false);
}

// If the target is not in the stack, every screen is popped. If it is already on top, it is only
// refreshed.
void ModalManager::PopModalUntil(eModals targetModal) {
    while (!mActiveModals.empty()) {
        if (mActiveModals.back()->myModalName() == targetModal) {
            mActiveModals.back()->RefreshForOnTopAgain();
            return;
        }
        PopModal(false);
    }
}

void ModalManager::ReplaceTopModal(eModals newTopModal) {
    // With a single screen open this empties the stack, so OnRemovingLastModal fires before the
    // new screen is pushed.
    PopModal(false);
    PushModal(newTopModal);
}

void ModalManager::ExitModal(ExitDestination exitDestination, eModals destinationModal) {
    // destinationModal matters only to ePopUntil and eForward; an unlisted value pops one screen.
    switch (exitDestination) {
        case ExitDestination::ePopTwo:
            PopModal(false);
            PopModal(true);
            break;
        case ExitDestination::ePopUntil:
            PopModalUntil(destinationModal);
            break;
        case ExitDestination::ePopAll:
            PopAllModals();
            break;
        case ExitDestination::eForward:
            PopModal(false);
            PushModal(destinationModal);
            break;
        case ExitDestination::ePopOne:
        default:
            PopModal(true);
            break;
    }
}

// Called from the screen's OnDestroy to drop it from all three containers before its pointer goes
// stale. OnRemovingLastModal does not fire, even if the stack becomes empty.
void ModalManager::ForgetModal(Modal* screen) {
    std::erase(maModals, screen);
    std::erase(mActiveModals, screen);
    std::erase_if(mNameToModalMap, [screen](const auto& entry) { return entry.second == screen; });
}

} // namespace korvane

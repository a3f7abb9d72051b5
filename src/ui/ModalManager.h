#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/Manager.h"
#include "ui/ModalTypes.h"

namespace korvane {

class Modal;

// Owns the stack of visible modal screens and the registry from screen names to screens.
// Screens never show or hide themselves: they ask here.
class ModalManager : public Manager {
public:
    using ExitDestination = korvane::ExitDestination;

    static Utility::ConditionalDebug DEBUG_MODAL_MANAGER;
    static ModalManager* Instance() { return ManagerInstance<ModalManager>::Instance(); }

    std::vector<Ref<Modal>> maModals;
    float mTransitionTime = 0.2f;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ModalManager"; }

    void PushModal(eModals modalName);
    void PushModal(eModals modalName, std::shared_ptr<IModalPassedData> dataToPass);
    template <class T>
    void PushModalWithRecord(eModals modalName, std::shared_ptr<T> record) {
        PushModal(modalName, AsModalData(std::move(record)));
    }
    void PopModal();
    void PopModals(int numToPop);
    void PopAllModals();
    void PopModalUntil(eModals targetModal);
    void ReplaceTopModal(eModals newTopModal);
    void ExitModal(ExitDestination exitDestination, eModals destinationModal);

    bool anyModals() const { return !mActiveModals.empty(); }
    bool noModals() const { return mActiveModals.empty(); }
    Modal* topModal() const { return mActiveModals.empty() ? nullptr : mActiveModals.back().get(); }
    const std::vector<Ref<Modal>>& activeModals() const { return mActiveModals; }
    Modal* ModalFor(eModals name) const;

    // Runs when a pop leaves the stack empty: `modals->OnRemovingLastModal.Add(this, [this] { ... });`
    Event<> OnRemovingLastModal;

    // A screen being destroyed (its scene unloaded) leaves the registry and the stack.
    void ForgetModal(Modal* screen);

    // The save request made on every push and on a pop of an empty stack (the user data
    // manager's, when there is one).
    static void RequestLocalSave();

private:
    void PopModal(bool refreshNewTop);

    std::map<eModals, Ref<Modal>> mNameToModalMap;
    std::vector<Ref<Modal>> mActiveModals;
    bool _registered = false;
};

} // namespace korvane

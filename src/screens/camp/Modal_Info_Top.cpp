/*
 * Pops the modal stack when the panel's back action is chosen.
 */
#include "screens/camp/Modal_Info_Top.h"

#include "ui/ModalManager.h"

namespace korvane {

void Modal_Info_Top::SelectBack() {
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

} // namespace korvane

/*
 * Builds the parameter records that take more than their field defaults, each on the heap under
 * shared ownership, as the modal stack takes its data. The caller gets a finished record to hand
 * to a push.
 */
#include "ui/ModalTypes.h"

#include "rules/CalendarManager.h"

#include "core/Utility_Timers.h"

namespace korvane {

std::shared_ptr<PresentStory_ModalPassParams> PresentStory_ModalPassParams::CreateParams(Guid cardPackKey) {
    auto p = std::make_shared<PresentStory_ModalPassParams>();
    // These two values equal the field defaults; leaving the story screen pops one screen, so no
    // destination is needed.
    p->exitDestination = ExitDestination::ePopOne;
    p->destinationModalIfRequired = eModals::eNONE;
    p->cardPackKey = cardPackKey;
    return p;
}

std::shared_ptr<UnwrapCards_ModalPassParams> UnwrapCards_ModalPassParams::CreateParams(Guid cardPackKey,
                                                                                       ExitDestination exitDestination,
                                                                                       eModals destination) {
    auto p = std::make_shared<UnwrapCards_ModalPassParams>();
    p->cardPackKey = cardPackKey;
    p->exitDestination = exitDestination;
    p->destinationModalIfRequired = destination;
    return p;
}

std::shared_ptr<UnwrapCards_ModalPassParams> UnwrapCards_ModalPassParams::CreateParams(Guid cardPackKey,
                                                                                       ExitDestination exitDestination) {
    // Naming the third argument selects the longer overload, so this does not call itself.
    return CreateParams(cardPackKey, exitDestination, eModals::eUnwrapCards);
}

// The date is read once, when the record is built; a record kept past midnight still holds the
// earlier day.
CalendarManager_ModalPassParams::CalendarManager_ModalPassParams() : dayInQuestion(CalendarManager::LocalDateNow()) {}

} // namespace korvane

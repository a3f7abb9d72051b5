/*
 * Defines the vocabulary screens use to open and leave one another: the screen names, the ways of
 * leaving, and the records handed along with a push. Everything handed over travels as a shared
 * pointer to IModalPassedData. Parameter structs derive from that base directly, while game
 * records that know nothing of the interface are wrapped in ModalRecordRef by AsModalData. Most
 * parameter structs also carry an exit choice and a destination, which belong together: the
 * destination matters only for exits that have to name a screen.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "core/DateTime.h"
#include "core/EnumNames.h"
#include "core/Guid.h"

namespace korvane {

// The screen names; the interface definition holds them as member-name texts.
enum class eModals {
    // Stands for no screen at all; the parameter records below start with it as their destination.
    eNONE = 0,
    eDebug_Top,
    eGenericMessage,
    eDebug_CheckCards,
    eDaily_Top,
    eSettings_Top,
    eSettings_Credits,
    eUpdate_ForcedOrOptional,
    eSupplies_Summary,
    eTroops_Summary,
    eTroops_Store,
    eTroops_Store_Confirmation,
    eTroops_Store_CantAfford,
    eTroop_Closeup,
    eNewMission_Launch,
    eNewMission_Details,
    eNewMission_TeamSelection,
    eNewMission_Accept,
    eNewMission_PrereqFailure,
    eMissionProgressBrief,
    eMissionCombat,
    eMission_Debrief,
    eUnwrapCards,
    ePresentStory,
    eReplicator_Status,
    eReplicator_Status_Replicator_Idle,
    eReplicator_Status_Replicator_Collect,
    eReplicator_Status_Replicator_InProgress,
    eReplicator_Status_Schematic_Start,
    eINVALID,
};

// Saves repeating the enum's name in the long list below, and is undefined right after it so that
// it does not leak into files that include this header.
#define KORVANE_MODAL(m) KORVANE_ENUM_ENTRY(eModals, m)
// The list repeats the enumerators by hand, so a screen added to the enum needs an entry here as
// well to have a name text.
KORVANE_ENUM_NAMES(eModals, KORVANE_MODAL(eNONE), KORVANE_MODAL(eDebug_Top), KORVANE_MODAL(eGenericMessage),
                   KORVANE_MODAL(eDebug_CheckCards), KORVANE_MODAL(eDaily_Top), KORVANE_MODAL(eSettings_Top),
                   KORVANE_MODAL(eSettings_Credits), KORVANE_MODAL(eUpdate_ForcedOrOptional),
                   KORVANE_MODAL(eSupplies_Summary), KORVANE_MODAL(eTroops_Summary), KORVANE_MODAL(eTroops_Store),
                   KORVANE_MODAL(eTroops_Store_Confirmation), KORVANE_MODAL(eTroops_Store_CantAfford),
                   KORVANE_MODAL(eTroop_Closeup), KORVANE_MODAL(eNewMission_Launch),
                   KORVANE_MODAL(eNewMission_Details), KORVANE_MODAL(eNewMission_TeamSelection),
                   KORVANE_MODAL(eNewMission_Accept), KORVANE_MODAL(eNewMission_PrereqFailure),
                   KORVANE_MODAL(eMissionProgressBrief), KORVANE_MODAL(eMissionCombat),
                   KORVANE_MODAL(eMission_Debrief), KORVANE_MODAL(eUnwrapCards), KORVANE_MODAL(ePresentStory),
                   KORVANE_MODAL(eReplicator_Status), KORVANE_MODAL(eReplicator_Status_Replicator_Idle),
                   KORVANE_MODAL(eReplicator_Status_Replicator_Collect),
                   KORVANE_MODAL(eReplicator_Status_Replicator_InProgress),
                   KORVANE_MODAL(eReplicator_Status_Schematic_Start), KORVANE_MODAL(eINVALID))
#undef KORVANE_MODAL

// How a screen leaves.
enum class ExitDestination { ePopOne = 0, ePopTwo = 1, ePopUntil = 2, ePopAll = 3, eForward = 4 };
// Kept by hand in the same way: a new way of leaving needs its entry here.
KORVANE_ENUM_NAMES(ExitDestination, KORVANE_ENUM_ENTRY(ExitDestination, ePopOne),
                   KORVANE_ENUM_ENTRY(ExitDestination, ePopTwo), KORVANE_ENUM_ENTRY(ExitDestination, ePopUntil),
                   KORVANE_ENUM_ENTRY(ExitDestination, ePopAll), KORVANE_ENUM_ENTRY(ExitDestination, eForward))

// What a pushing screen hands to the screen it pushes. Records are shared, never copied.
class IModalPassedData {
public:
    // The virtual destructor also makes the type polymorphic, which lets a receiver use a dynamic
    // cast to find out which record it was given.
    virtual ~IModalPassedData() = default;
};

// A game record (a mission, a card, a catalogue card, a replicator) passed as it is: the
// screen gets the very object the rules hold.
template <class T>
class ModalRecordRef final : public IModalPassedData {
public:
    // Taken by value and moved, so a caller that moves its pointer in pays for no extra reference
    // count change.
    explicit ModalRecordRef(std::shared_ptr<T> r) : record(std::move(r)) {}
    // Shares ownership, so the record lives at least as long as this wrapper. Changes made through
    // it are seen by every other holder.
    std::shared_ptr<T> record;
};

// Wraps a game record for the modal stack, or passes a parameter record as it is.
template <class T>
std::shared_ptr<IModalPassedData> AsModalData(std::shared_ptr<T> record) {
    // A null record stays a null pointer instead of becoming a wrapper around nothing, so a
    // receiver has one test to make for missing data.
    if (!record) return nullptr;
    // Chosen at compile time, so T must be a complete type here. An UnwrapCards_ModalPassParams
    // goes through as the same object, while a T outside the hierarchy comes out as
    // ModalRecordRef<T>. Wrappers of different T are unrelated classes, even when one T derives
    // from the other, so the receiver has to cast to the wrapper of exactly the T that was pushed.
    if constexpr (std::is_base_of_v<IModalPassedData, T>)
        return record;
    else
        return std::make_shared<ModalRecordRef<T>>(std::move(record));
}

struct GlobalMessage_ModalPassParams : IModalPassedData {
    ExitDestination exitDestination = ExitDestination::ePopOne;
    eModals destinationModalIfRequired = eModals::eNONE;
    std::string title;
    std::string message;
    GlobalMessage_ModalPassParams() = default;
    // The strings are taken by value and moved into place, so temporaries are not copied.
    GlobalMessage_ModalPassParams(ExitDestination exit, eModals destination, std::string t, std::string m)
        : exitDestination(exit), destinationModalIfRequired(destination), title(std::move(t)), message(std::move(m)) {}
};

struct PresentStory_ModalPassParams : IModalPassedData {
    ExitDestination exitDestination = ExitDestination::ePopOne;
    eModals destinationModalIfRequired = eModals::eNONE;
    Guid cardPackKey;
    static std::shared_ptr<PresentStory_ModalPassParams> CreateParams(Guid cardPackKey);
};

struct UnwrapCards_ModalPassParams : IModalPassedData {
    // A record made directly pops one screen; both CreateParams overloads overwrite this with the
    // exit they are given.
    ExitDestination exitDestination = ExitDestination::ePopOne;
    eModals destinationModalIfRequired = eModals::eNONE;
    Guid cardPackKey;
    static std::shared_ptr<UnwrapCards_ModalPassParams> CreateParams(Guid cardPackKey, ExitDestination exitDestination,
                                                                     eModals destinationModalIfRequired);
    // The destination is the pack reveal itself.
    static std::shared_ptr<UnwrapCards_ModalPassParams> CreateParams(Guid cardPackKey, ExitDestination exitDestination);
};

struct TroopsStoreConfirmation_ModalPassParams : IModalPassedData {
    int cost = 0;
    std::string packId;
    // Being the only constructor besides copy and move, it makes the caller state both the cost
    // and the pack.
    TroopsStoreConfirmation_ModalPassParams(int c, std::string pack) : cost(c), packId(std::move(pack)) {}
};

// The daily screen's parameters: the day it credits, normally today.
struct CalendarManager_ModalPassParams : IModalPassedData {
    DateTime dayInQuestion;
    // Today's local date.
    CalendarManager_ModalPassParams();
    // Explicit, so a bare DateTime does not turn into screen parameters by accident.
    explicit CalendarManager_ModalPassParams(DateTime day) : dayInQuestion(day) {}
};

} // namespace korvane

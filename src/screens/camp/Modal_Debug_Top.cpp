/*
 * Builds a column of developer tools from a table and runs the method behind the pressed button.
 * Most of the methods act straight on the live game state, such as the player's supplies, the
 * troops or the calendar, while others only move the modal stack. The two update tools write a
 * version above the running one into the user data and show no prompt themselves.
 */
#include "screens/camp/Modal_Debug_Top.h"

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "core/Utility_Platform.h"
#include "platform/Button.h"
#include "platform/Node.h"
#include "rules/CalendarManager.h"
#include "rules/InstanceCard.h"
#include "state/Player.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Modal* Modal_Debug_Top::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eDebug_Top, Strings::Get("debug.header"), {660, 1200});
    auto* body = parts.root->AddComponent<Modal_Debug_Top>();
    // One tool: its button's node name, the string key of its caption, its style and the method it
    // calls. A new tool needs a row in the table and a method without parameters.
    struct Entry {
        const char* op;
        const char* key;
        ButtonStyle style;
        void (Modal_Debug_Top::*fn)();
    };
    const Entry entries[] = {
        {"SelectExamineCards", "debug.cards", ButtonStyle::eSecondary, &Modal_Debug_Top::SelectExamineCards},
        {"RequestDailyPlayFlow", "debug.daily", ButtonStyle::eSecondary, &Modal_Debug_Top::RequestDailyPlayFlow},
        {"OpenTroopStore", "debug.store", ButtonStyle::eSecondary, &Modal_Debug_Top::OpenTroopStore},
        {"GetSomeSupplies", "debug.supplies", ButtonStyle::eSecondary, &Modal_Debug_Top::GetSomeSupplies},
        {"SpendAllSupplies", "debug.spend", ButtonStyle::eSecondary, &Modal_Debug_Top::SpendAllSupplies},
        {"SkipTravelTime", "debug.travel", ButtonStyle::eSecondary, &Modal_Debug_Top::SkipTravelTime},
        {"OfferClientUpdate", "debug.update.offer", ButtonStyle::eSecondary, &Modal_Debug_Top::OfferClientUpdate},
        {"RequireClientUpdate", "debug.update.force", ButtonStyle::eDanger, &Modal_Debug_Top::RequireClientUpdate},
        {"KillSomeTroops", "debug.kill", ButtonStyle::eDanger, &Modal_Debug_Top::KillSomeTroops},
    };
    // Nine tools and the back button do not fit one panel at the full button height: the
    // tools are a little lower, so the last of them stays clear of back.
    constexpr float kToolHeight = 84.0f;
    // Rows stack downwards in table order. Nine of them take 9 * 84 = 756 plus the gaps between
    // them, so another row has to be weighed against the space left above the back button.
    float y = 0;
    for (const auto& e : entries) {
        Button* b = Kit::MakeButton(parts.body, e.op, Strings::Get(e.key), e.style);
        b->node()->Place({0.5f, 0}, {0, y}, {600, kToolHeight});
        // Copied out of the row because the table is local to Build and gone by the time a button
        // is pressed; a handler referring to the row would dangle.
        auto fn = e.fn;
        b->onClick.Add(body, [body, fn] { (body->*fn)(); });
        y += kToolHeight + Theme::kGap;
    }
    Button* back = Kit::MakeButton(parts.body, "SelectBack", Strings::Get("common.back"), ButtonStyle::ePrimary,
                                   "button_cancel");
    back->node()->Place({0.5f, 1}, {0, 0}, {360, Theme::kButtonHeight});
    back->onClick.Add(body, [body] { body->SelectBack(); });
    return parts.frame;
}

void Modal_Debug_Top::SelectBack() {
    if (auto* modals = ModalManager::Instance()) modals->PopModal();
}

void Modal_Debug_Top::SelectExamineCards() {
    if (auto* modals = ModalManager::Instance()) modals->PushModal(eModals::eDebug_CheckCards);
}

// Only the calendar's state is changed; no screen is pushed from here.
void Modal_Debug_Top::RequestDailyPlayFlow() {
    if (auto* calendar = CalendarManager::Instance()) calendar->FakePendingUncollectedForToday();
}

void Modal_Debug_Top::OpenTroopStore() {
    if (auto* modals = ModalManager::Instance()) modals->PushModal(eModals::eTroops_Store);
}

// Despite the name there is no selection: every troop that GetAvailableTroops returns is
// demolished.
void Modal_Debug_Top::KillSomeTroops() {
    for (const auto& troop : CardDB::GetAvailableTroops())
        if (troop) troop->DemolishCard();
}

void Modal_Debug_Top::GetSomeSupplies() { Player::Current().GrantSupplies(1000); }

// Asks for exactly the current amount, so the request does not exceed what the player has.
void Modal_Debug_Top::SpendAllSupplies() { Player::Current().SpendSupplies(Player::Current().supplies()); }

void Modal_Debug_Top::SkipTravelTime() { MissionDB::DebugSkipTravelTime(); }

// Reads the digits at the front and adds one, so "2.14.3" gives "3.0.0". Text that is empty or
// starts with something else leaves major at 0 and gives "1.0.0". The limit stops reading at
// 999999 at the latest, well before an int could overflow.
std::string Modal_Debug_Top::NextMajorVersion(const std::string& version) {
    int major = 0;
    size_t i = 0;
    while (i < version.size() && version[i] >= '0' && version[i] <= '9' && major < 100000)
        major = major * 10 + (version[i++] - '0');
    return std::to_string(major + 1) + ".0.0";
}

// Title data as the backend delivers it: the hub's watch then asks for the update.
void Modal_Debug_Top::OfferClientUpdate() {
    if (UserData* store = UserDataManager::UserDataInstance())
        store->setHighestClientVersion(NextMajorVersion(Utility_Platform::GetAppVersion()));
}

// Raises the lowest version still allowed, where OfferClientUpdate raises only the highest known
// one. A build at 1.8.2 would then face a minimum of 2.0.0.
void Modal_Debug_Top::RequireClientUpdate() {
    if (UserData* store = UserDataManager::UserDataInstance())
        store->setMinAllowedClientVersion(NextMajorVersion(Utility_Platform::GetAppVersion()));
}

} // namespace korvane

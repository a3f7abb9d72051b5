/*
 * Tells the day's report as a timed sequence, then hands the supply drop to the card unwrapping
 * screen. Each entry gets a plan for the day from DailySupplies, puts the old values on the labels
 * and starts DailySequence. The sequence swaps in the new values step by step, applies the plan at
 * its end and keeps the key of the resulting pack. SelectAction needs that key, so it does nothing
 * before the plan was applied.
 */
#include "screens/camp/Modal_Daily_Top.h"

#include <algorithm>

#include "content/CardDB.h"
#include "content/SuppliesTuning.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/CalendarManager.h"
#include "rules/CardPack.h"
#include "rules/DailySupplies.h"
#include "screens/camp/CounterCard.h"
#include "state/Player.h"
#include "ui/Modal.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

namespace {
// Turns the tuning's float channels into bytes: each is clamped to 0..1, scaled to 255 and rounded
// by the added half, so 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps the conversion to uint8_t
// in range.
Color LevelColour(int64_t supplies) {
    auto c = SuppliesTuning::ColorForLevel(supplies);
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return Color{byte(c.r), byte(c.g), byte(c.b), 255};
}

// The two counts of the report, side by side.
Label* Counter(Node* parent, const std::string& name, const std::string& caption, const std::string& icon, float x) {
    Label* number = CounterCard::Build(parent, name, icon, caption);
    // The label handed back is a child of the card, so its parent is placed here, which moves
    // icon, number and caption together.
    number->node()->parent()->Place({0.5f, 0}, {x, 0}, {280, 300});
    return number;
}
} // namespace

Modal* Modal_Daily_Top::Build(Node* modalLayer) {
    auto parts = Kit::ModalScreen(modalLayer, eModals::eDaily_Top, Strings::Get("daily.header"), {660, 1060});
    // The two offsets are 300 apart and each card is 280 wide, which leaves a gap of 20.
    Label* days = Counter(parts.body, "DaysLived", Strings::Get("daily.days"), "icon_days", -150);
    Label* supplies = Counter(parts.body, "Supplies", Strings::Get("daily.supplies"), "icon_supplies", 150);
    Label* level = Kit::Text(parts.body, "SupplyLevel", TextClass::eHeader);
    // Shares the supplies card's offset of 150 and starts 10 below its height of 300.
    level->node()->Place({0.5f, 0}, {150, 310}, {280, 50});
    Label* message = Kit::Text(parts.body, "Message", TextClass::eDisplay);
    message->node()->Place({0.5f, 0}, {0, 400}, {600, 110});
    Label* sub = Kit::Text(parts.body, "MessageSub", TextClass::eNumber);
    sub->node()->Place({0.5f, 0}, {0, 520}, {600, 70});
    sub->SetColor(Theme::kDanger);
    Image* drop = Kit::Picture(parts.body, "DropArt", "card_back");
    drop->node()->Place({0.5f, 0}, {0, 600}, {150, 188});
    Button* action = Kit::MakeButton(parts.body, "SelectAction", Strings::Get("daily.open"), ButtonStyle::ePrimary,
                                     "button_supplies");
    action->node()->Place({0.5f, 1}, {0, 0}, {420, Theme::kButtonHeight});

    auto* body = parts.root->AddComponent<Modal_Daily_Top>();
    body->daysLivedLabel = days;
    body->supplyCountLabel = supplies;
    body->supplyLevelLabel = level;
    body->messageText = message;
    body->messageTextSub = sub;
    body->actionButton = action;
    body->dropArt = drop->node();
    action->onClick.Add(body, [body] { body->SelectAction(); });
    return parts.frame;
}

void Modal_Daily_Top::RefreshOnEachEntry() {
    auto params = GetPassedInData<CalendarManager_ModalPassParams>();
    // Without parameters the report is for today's local date.
    _day = params ? params->dayInQuestion : CalendarManager::LocalDateNow();
    // What the day costs and brings is the calendar's rule; the screen tells it step by step.
    _plan = DailySupplies::PlanForDay(_day);
    // These copies feed the labels only. Apply takes _plan itself, so changing a field here
    // changes what is told, not what is credited.
    previousDaysSurvived = _plan.previousDay;
    newDaysSurvived = _plan.newDay;
    daysSinceLastPlay = _plan.days;
    previousSupplies = _plan.suppliesBefore;
    consumedSupplies = _plan.consumed;
    newSupplies = _plan.remaining;
    // Cleared before the sequence starts, so SelectAction cannot open the pack of an earlier
    // visit.
    _credited = false;
    _collected = false;
    _rewardPack = Guid{};

    if (Label* l = daysLivedLabel.get()) l->SetText(std::to_string(previousDaysSurvived));
    if (Label* l = supplyCountLabel.get()) l->SetText(std::to_string(previousSupplies));
    if (Label* l = supplyLevelLabel.get()) {
        l->SetText(SuppliesTuning::StringForLevel(previousSupplies));
        l->SetColor(LevelColour(previousSupplies));
    }
    if (Label* l = messageText.get()) l->SetText("");
    if (Label* l = messageTextSub.get()) l->SetText("");
    if (Button* b = actionButton.get()) b->node()->SetActive(false);
    if (Node* d = dropArt.get()) d->SetActive(false);
    // A sequence left from an earlier entry has to end first: two at once would write the same
    // labels and could each reach Apply.
    StopSequence(_sequence);
    _sequence = StartSequence(DailySequence());
}

// Measured from entry, the steps fall at 0.5 s (survived), 2.0 (new day count), 3.5 (consumed),
// 4.5 (new supplies), 6.0 (message cleared) and 7.5 (drop found and day credited). Each reference
// is fetched again after a wait, because its object may be gone by then.
Sequence Modal_Daily_Top::DailySequence() {
    co_await Seconds{0.5};
    if (Label* l = messageText.get()) l->SetText(Strings::Get("daily.survived"));
    co_await Seconds{1.5};
    if (Label* l = daysLivedLabel.get()) l->SetText(std::to_string(newDaysSurvived));
    co_await Seconds{1.5};
    if (Label* l = messageText.get()) l->SetText(Strings::Get("daily.consumed"));
    if (Label* l = messageTextSub.get()) l->SetText(std::to_string(consumedSupplies));
    co_await Seconds{1.0};
    if (Label* l = messageTextSub.get()) l->SetText("");
    if (Label* l = supplyCountLabel.get()) l->SetText(std::to_string(newSupplies));
    co_await Seconds{1.5};
    if (Label* l = messageText.get()) l->SetText("");
    co_await Seconds{1.5};
    if (Label* l = messageText.get()) l->SetText(Strings::Get("daily.found"));
    // No wait lies between here and _credited, so the button appears in the same step that credits
    // the day.
    if (Button* b = actionButton.get()) b->node()->SetActive(true);
    if (Node* d = dropArt.get()) d->SetActive(true);
    // The day is credited, eaten for and its drop queued together, so a quit before the drop
    // is opened leaves it waiting among the pending packs instead of losing it.
    auto pack = DailySupplies::Apply(_plan, _day);
    if (pack) _rewardPack = pack->key();
    _credited = true;
}

void Modal_Daily_Top::SelectAction() {
    // The drop is opened once per visit, and only after the day was credited.
    if (!_credited || _collected || _rewardPack.IsInvalid()) return;
    // Set before the push, so a second press cannot push another unwrapping screen for the same
    // pack.
    _collected = true;
    if (auto* modals = ModalManager::Instance())
        modals->PushModal(eModals::eUnwrapCards,
                          UnwrapCards_ModalPassParams::CreateParams(_rewardPack, ExitDestination::ePopTwo));
}

} // namespace korvane

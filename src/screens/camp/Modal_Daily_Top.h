#pragma once
#include <cstdint>

#include "core/DateTime.h"
#include "core/Guid.h"

#include "platform/Object.h"
#include "platform/Sequence.h"
#include "rules/DailySupplies.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class Label;
class Modal;
class Node;

// The daily report: the days survived since the last play, the supplies the camp ate
// meanwhile, and the day's supply drop, opened through the action button.
class Modal_Daily_Top : public ModalBody {
public:
    Ref<Label> daysLivedLabel;
    Ref<Label> supplyCountLabel;
    Ref<Label> supplyLevelLabel;
    Ref<Label> messageText;
    Ref<Label> messageTextSub;
    Ref<Button> actionButton;
    Ref<Node> dropArt;  // the day's drop, shown with "FOUND"

    int previousDaysSurvived = 0;
    int newDaysSurvived = 0;
    int daysSinceLastPlay = 0;
    int64_t previousSupplies = 0;
    int64_t consumedSupplies = 0;
    int64_t newSupplies = 0;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override {}
    void ActuallyDeactivate() override {}
    void SelectAction();
    bool credited() const { return _credited; }
    // The drop queued when the day was credited (invalid before, or when none could be made).
    Guid rewardPack() const { return _rewardPack; }
    std::string TypeName() const override { return "Modal_Daily_Top"; }

private:
    Sequence DailySequence();
    SequenceHandle _sequence;
    DateTime _day;
    DailySupplies::Plan _plan;
    Guid _rewardPack;
    bool _credited = false;
    bool _collected = false;
};

} // namespace korvane

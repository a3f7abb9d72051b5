#pragma once
#include "ui/tabs/GameTab.h"

namespace korvane {

class Label;

// The camp's record: days survived, missions completed and machines killed, read afresh
// every time the tab is shown.
class GameTab_Vault : public GameTab {
public:
    Ref<Label> daysSurvivedText, missionsCompletedText, korvanesKilledText;
    void RequestActivate() override;
    std::string TypeName() const override { return "GameTab_Vault"; }
};

} // namespace korvane

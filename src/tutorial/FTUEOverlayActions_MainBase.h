#pragma once
#include "platform/Object.h"
#include "tutorial/FTUEOverlayActions.h"

namespace korvane {

class GameTab_Base;

// The hub's Base tab steps: the welcome, the mission list brought in, and the hub actions that
// open the first mission, combat, replicator, supplies and recruitment.
class FTUEOverlayActions_MainBase1 : public FTUEOverlayActions {
public:
    void RequestActivate() override { LogActivate(); }
    void UserAdvanceTapped() override;
    std::string TypeName() const override { return "FTUEOverlayActions_MainBase1"; }
};

class FTUEOverlayActions_MainBase2 : public FTUEOverlayActions {
public:
    Ref<GameTab_Base> gameTabBase;
    void RequestActivate() override;
    std::string TypeName() const override { return "FTUEOverlayActions_MainBase2"; }
};

// eMainBase3 to eMainBase6: ended by the hub action each points at.
class FTUEOverlayActions_MainBaseAction : public FTUEOverlayActions {
public:
    Ref<GameTab_Base> gameTabBase;
    void RequestActivate() override { LogActivate(); }
};

class FTUEOverlayActions_MainBase3 : public FTUEOverlayActions_MainBaseAction {
public:
    std::string TypeName() const override { return "FTUEOverlayActions_MainBase3"; }
};
class FTUEOverlayActions_MainBase4 : public FTUEOverlayActions_MainBaseAction {
public:
    std::string TypeName() const override { return "FTUEOverlayActions_MainBase4"; }
};
class FTUEOverlayActions_MainBase5 : public FTUEOverlayActions_MainBaseAction {
public:
    std::string TypeName() const override { return "FTUEOverlayActions_MainBase5"; }
};
class FTUEOverlayActions_MainBase6 : public FTUEOverlayActions_MainBaseAction {
public:
    std::string TypeName() const override { return "FTUEOverlayActions_MainBase6"; }
};

} // namespace korvane

/*
 * Declares steps that end on the player's advance tap: activation only logs, and the tap handlers
 * decide what follows. None of them overrides RequestClose, so the base's empty version leaves a
 * close control without effect here.
 */
#pragma once
#include "platform/Object.h"
#include "tutorial/FTUEOverlayActions.h"

namespace korvane {

class Modal_Supplies_Status;

// The supplies screen's steps: what supplies are, what a day costs, and the free package.
class FTUEOverlayActions_Supplies1 : public FTUEOverlayActions {
public:
    // The logged name comes from the virtual TypeName, giving "FTUEOverlayActions_Supplies1
    // RequestActivate" here; a new step needs its own override to be told apart in the log.
    void RequestActivate() override { LogActivate(); }
    void UserAdvanceTapped() override;
    std::string TypeName() const override { return "FTUEOverlayActions_Supplies1"; }
};

class FTUEOverlayActions_Supplies2 : public FTUEOverlayActions {
public:
    // Read at the advance tap, not at activation, so it must be set by then for the screen to be
    // adjusted to eSupplies3.
    Ref<Modal_Supplies_Status> modalSuppliesStatus;
    void RequestActivate() override { LogActivate(); }
    void UserAdvanceTapped() override;
    std::string TypeName() const override { return "FTUEOverlayActions_Supplies2"; }
};

class FTUEOverlayActions_Supplies3 : public FTUEOverlayActions {
public:
    void RequestActivate() override { LogActivate(); }
    void UserAdvanceTapped() override;
    std::string TypeName() const override { return "FTUEOverlayActions_Supplies3"; }
};

// The troop screens' steps: read, then go on.
class FTUEOverlayActions_Troops1 : public FTUEOverlayActions {
public:
    void RequestActivate() override { LogActivate(); }
    void UserAdvanceTapped() override;
    std::string TypeName() const override { return "FTUEOverlayActions_Troops1"; }
};

class FTUEOverlayActions_Troops3 : public FTUEOverlayActions {
public:
    void RequestActivate() override { LogActivate(); }
    void UserAdvanceTapped() override;
    std::string TypeName() const override { return "FTUEOverlayActions_Troops3"; }
};

} // namespace korvane

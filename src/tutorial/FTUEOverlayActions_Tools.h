#pragma once
#include "platform/Object.h"
#include "tutorial/FTUEOverlayActions.h"

namespace korvane {

class Modal_Replicator_Status;

// The replicator screen's steps: what a replicator does, then the first replication.
class FTUEOverlayActions_Tools1 : public FTUEOverlayActions {
public:
    void RequestActivate() override { LogActivate(); }
    void UserAdvanceTapped() override;
    std::string TypeName() const override { return "FTUEOverlayActions_Tools1"; }
};

class FTUEOverlayActions_Tools2 : public FTUEOverlayActions {
public:
    void RequestActivate() override { LogActivate(); }
    void UserAdvanceTapped() override;
    std::string TypeName() const override { return "FTUEOverlayActions_Tools2"; }
};

class FTUEOverlayActions_Tools3 : public FTUEOverlayListeningActions {
public:
    Ref<Modal_Replicator_Status> toolsModal;
    void RequestActivate() override;
    void UserSelectedSchematic();
    std::string TypeName() const override { return "FTUEOverlayActions_Tools3"; }
};

// Ended by the start screen's start (which hides it); the replicator screen's word that a
// replication began needs nothing more.
class FTUEOverlayActions_Tools4 : public FTUEOverlayListeningActions {
public:
    Ref<Modal_Replicator_Status> toolsModal;
    void RequestActivate() override;
    void UserSelectedReplicator();
    std::string TypeName() const override { return "FTUEOverlayActions_Tools4"; }
};

} // namespace korvane

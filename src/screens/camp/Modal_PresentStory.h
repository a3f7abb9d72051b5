#pragma once
#include <memory>

#include "core/Utility.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "ui/ModalBody.h"

namespace korvane {

class Button;
class CombatCardController;
class InstanceCard;
class Label;
class Modal;
class Node;
class RichTextTypewriter;

// The story cards of a reward pack, read one by one before the pack is opened: each card
// with its text typed out, then a continue button; after the last one the pack reveal.
class Modal_PresentStory : public ModalBody {
public:
    enum class PresentationStates { eInitial = 0, eWaitingForUserAdvance = 1, eUserAdvanceRequested = 2 };
    static Utility::ConditionalDebug DEBUG_MISSIONSTORY;
    static constexpr double kDramaSeconds = 2.4;
    static constexpr double kBeatSeconds = 0.3;

    Ref<Button> continueButton;
    Ref<Node> storyCardZone;
    Ref<CombatCardController> storyCardInstance;
    Ref<Label> storyText;
    Ref<RichTextTypewriter> storyTypewriter;
    PresentationStates presentationState = PresentationStates::eInitial;

    static Modal* Build(Node* modalLayer);

    void RefreshOnEachEntry() override;
    void RequestDeactivate() override;
    void ActuallyDeactivate() override;
    void ContinueRequested();
    void TypeText();
    void SelectExitScreen();
    std::string TypeName() const override { return "Modal_PresentStory"; }

private:
    Sequence Presentation();
    void ShowCard(const std::shared_ptr<InstanceCard>& card);
    void ShowContinue(bool shown);
    void OpenPack();
    SequenceHandle _presentation;
    bool _left = false;
};

} // namespace korvane

#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"
#include "ui/ModalTypes.h"

namespace korvane {

class CanvasGroup;
class Label;
class ModalBody;

// The frame shared by every modal screen: its name, its header, and the fade and scale of
// its entry and exit. Deactivation is two-phase: a fade out, then the panel goes inactive
// in the first frame its opacity is at or below 0.01.
class Modal : public Component {
public:
    enum class eRequestState { eActivate = 0, eDeactivate = 1 };

    std::string myModalNameAsString = "eINVALID";
    std::string modalHeaderName;
    Ref<Label> modalHeaderText;
    eRequestState currentRequestState = eRequestState::eDeactivate;
    bool actuallyDeactivatePending = false;
    float myFullAlphaTarget = 1.0f;
    Vec2 referenceScale{1.0f, 1.0f};
    Vec2 introScale{0.0f, 0.0f};
    Vec2 outroScale{0.0f, 0.0f};

    // Parsed from the name text on first use (stray spaces removed; no member: eINVALID).
    eModals myModalName();

    void RequestActivate(std::shared_ptr<IModalPassedData> dataIn);
    void RequestDeactivate();
    void RefreshForOnTopAgain();
    void OverrideModalHeaderText(const std::string& str);

    ModalBody* body() const;
    CanvasGroup* group() const;

    void Awake() override;
    void Start() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    std::string TypeName() const override { return "Modal"; }

private:
    void InitialiseOnce();
    eModals _myModalName = eModals::eINVALID;
    bool _initialised = false;
};

} // namespace korvane

#pragma once
#include "core/EnumNames.h"
#include "platform/Component.h"

namespace korvane {

class CanvasGroup;
class Node;

// One full-screen colour panel that fades in and out above every screen. The component
// sits on a parent node and drives `fadePanel` (a child with a canvas group), so that the
// panel can be hidden without stopping the fade that hides it.
class HUDFullscreenFade : public Component {
public:
    enum class eFadeColor { eWhite = 0, eBlack = 1 };
    enum class eFadeMode { eToFull = 0, eToClear = 1, eToFullThenClear = 2 };

    eFadeColor fadeColor = eFadeColor::eBlack;
    Ref<Node> fadePanel;

    // Sets the panel and hides it, as a panel does on creation.
    void SetFadePanel(Node* panel);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "HUDFullscreenFade"; }

    void FadeToFull(float timeToFull);
    void FadeToClear(float timeToFull);
    void FadeToFullThenBackToClear(float timeToFull);
    void RequestFullscreen();
    void RemoveAnyFullscreen();
    void PrepareForRTUI();
    void StopFade();
    bool IsClear() const;

    float alpha() const;
    bool fadeRunning() const { return _fadeSequence.IsRunning(); }

private:
    Sequence FadeSequence(eFadeMode mode, float time);
    CanvasGroup* group() const;
    void SetAlpha(float a);
    void Hide();
    void Show();
    SequenceHandle _fadeSequence;
};

using eFadeColor = HUDFullscreenFade::eFadeColor;
using eFadeMode = HUDFullscreenFade::eFadeMode;

KORVANE_ENUM_NAMES(eFadeColor, KORVANE_ENUM_ENTRY(eFadeColor, eWhite), KORVANE_ENUM_ENTRY(eFadeColor, eBlack))
KORVANE_ENUM_NAMES(eFadeMode, KORVANE_ENUM_ENTRY(eFadeMode, eToFull), KORVANE_ENUM_ENTRY(eFadeMode, eToClear),
                   KORVANE_ENUM_ENTRY(eFadeMode, eToFullThenClear))

} // namespace korvane

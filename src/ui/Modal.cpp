#include "ui/Modal.h"

#include "core/Utility.h"
#include "platform/CanvasGroup.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "ui/InputBlockManager.h"
#include "ui/ModalBody.h"
#include "ui/ModalManager.h"

namespace korvane {

namespace {
float TransitionTime() {
    auto* m = ModalManager::Instance();
    return m ? m->mTransitionTime : 0.2f;
}
void BlockInput(float seconds) {
    if (auto* block = InputBlockManager::Instance()) block->BlockForTime(seconds);
}
} // namespace

eModals Modal::myModalName() {
    if (_myModalName == eModals::eINVALID) {
        std::string cleaned = Utility::FixForStraySpaces(myModalNameAsString);
        _myModalName = Utility::StringToEnum(cleaned, eModals::eINVALID);
    }
    return _myModalName;
}

ModalBody* Modal::body() const { return node() ? node()->GetComponent<ModalBody>() : nullptr; }

CanvasGroup* Modal::group() const {
    if (!node()) return nullptr;
    auto* g = node()->GetComponent<CanvasGroup>();
    return g ? g : node()->AddComponent<CanvasGroup>();
}

void Modal::Awake() { InitialiseOnce(); }

void Modal::InitialiseOnce() {
    if (_initialised) return;
    _initialised = true;
    auto* g = group();
    myFullAlphaTarget = g->alpha;
    referenceScale = node()->localScale;
    currentRequestState = eRequestState::eDeactivate;
    actuallyDeactivatePending = true;
    g->alpha = 0.0f;
    g->interactable = false;
    g->blocksRaycasts = true;
}

void Modal::Start() {
    // Nobody pushed it while it was waking: it stays hidden until it is.
    if (currentRequestState == eRequestState::eDeactivate) node()->SetActive(false);
    if (modalHeaderText) modalHeaderText->SetText(modalHeaderName);
}

void Modal::RequestActivate(std::shared_ptr<IModalPassedData> dataIn) {
    // A panel that has not woken yet (its parent was off when the manager started) takes its
    // resting values now; its later Awake must not undo this request.
    InitialiseOnce();
    actuallyDeactivatePending = false;
    currentRequestState = eRequestState::eActivate;
    node()->SetActive(true);
    node()->localScale = introScale;
    if (auto* b = body()) {
        b->SetPassedInData(std::move(dataIn));
        b->RefreshOnEachEntry();
    }
    // These replace the fade and scale of a visit still fading out; tweens the screen itself
    // started on entry are its own and keep running.
    const float t = TransitionTime();
    auto* g = group();
    Tweens::Fade(g, myFullAlphaTarget, t);
    Tweens::Scale(node(), referenceScale, t);
    BlockInput(t);
    g->interactable = false;
}

void Modal::RequestDeactivate() {
    actuallyDeactivatePending = true;
    currentRequestState = eRequestState::eDeactivate;
    if (auto* b = body()) b->RequestDeactivate();
    const float t = TransitionTime();
    auto* g = group();
    Tweens::Fade(g, 0.0f, t);
    Tweens::Scale(node(), outroScale, t);
    BlockInput(t);
    g->interactable = false;
}

void Modal::RefreshForOnTopAgain() {
    if (auto* b = body()) b->RefreshOnEachEntry();
}

void Modal::OnDestroy() {
    if (auto* manager = ModalManager::Instance()) manager->ForgetModal(this);
}

void Modal::OverrideModalHeaderText(const std::string& str) {
    if (modalHeaderText) modalHeaderText->SetText(str);
}

void Modal::Update(float) {
    auto* g = group();
    if (currentRequestState == eRequestState::eActivate) {
        if (g->alpha >= myFullAlphaTarget - 0.01f) g->interactable = true;
    } else if (actuallyDeactivatePending && g->alpha <= 0.01f) {
        actuallyDeactivatePending = false;
        if (auto* b = body()) {
            b->ActuallyDeactivate();
            b->ClearPassedInData();
        }
        node()->SetActive(false);
    }
}

} // namespace korvane

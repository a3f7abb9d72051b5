/*
 * Holds back touches with one deadline and one invisible panel. BlockForTime only moves the
 * deadline later; Update turns the panel on while the deadline is pending and off once it has
 * passed. Blocking therefore begins at the next Update after a request, not within the call.
 */
#include "ui/InputBlockManager.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Image.h"

namespace korvane {

Utility::ConditionalDebug InputBlockManager::DEBUG_INPUTBLOCKMANAGER{false, "InputBlockManager"};

void InputBlockManager::Awake() {
    _registered = RegisterSingle(this, "InputBlockManager");
    // A rejected duplicate leaves before it can touch the panel.
    if (!_registered) return;
    blockUntilThisTime = 0.0;
    if (blockingObject) blockingObject->SetActive(false);
}

void InputBlockManager::OnDestroy() {
    if (_registered || Instance() != this) UnregisterSingle(this, "InputBlockManager");
}

double InputBlockManager::FrameClockNow() const {
    // Uses the current engine when the component has none of its own; with neither, time reads 0.
    const Engine* e = engine() ? engine() : Engine::Current();
    return e ? e->time() : 0.0;
}

void InputBlockManager::BlockForTime(float seconds) { BlockForTime(TimeSpan::FromSeconds(seconds)); }

// At time 10, a request for 0.5 sets 10.5; another for 0.2 at 10.1 gives 10.3 and is dropped.
void InputBlockManager::BlockForTime(TimeSpan blockSpan) {
    // Never 0, which means "none", even on the very first frame.
    double candidate = std::max(FrameClockNow() + blockSpan.TotalSeconds(), 1e-9);
    // A request never shortens a block already pending.
    if (candidate > blockUntilThisTime) blockUntilThisTime = candidate;
    Utility::ConditionalDebugLog(DEBUG_INPUTBLOCKMANAGER,
                                 "BlockForTime until frame time " + std::to_string(blockUntilThisTime));
}

void InputBlockManager::Update(float) {
    if (blockUntilThisTime <= 0.0) return;
    // Strictly later, so the block still holds in a frame that lands exactly on the deadline.
    if (FrameClockNow() > blockUntilThisTime) {
        blockUntilThisTime = 0.0;
        if (blockingObject) blockingObject->SetActive(false);
    } else if (blockingObject) {
        blockingObject->SetActive(true);
    }
}

bool InputBlockManager::blocking() const { return blockingObject && blockingObject->activeSelf(); }

InputBlockManager* InputBlockManager::CreateWithPanel(Engine& engine, int drawLayer) {
    Node* root = engine.CreateNode("HUD Input Block");
    root->drawLayer = drawLayer;
    root->Stretch();
    engine.DontDestroyOnLoad(root);
    Node* panel = root->CreateChild("Input Blocker");
    panel->Stretch();
    auto* image = panel->AddComponent<Image>(Color::Clear());
    // The image is fully transparent; being a raycast target is what makes it catch touches.
    image->raycastTarget = true;
    panel->SetActive(false);
    // Created inactive so that blockingObject is already set when SetActive(true) wakes the
    // manager.
    Node* managerNode = engine.CreateNode("InputBlockManager", nullptr, false);
    auto* manager = managerNode->AddComponent<InputBlockManager>();
    manager->blockingObject = panel;
    managerNode->SetActive(true);
    return manager;
}

} // namespace korvane

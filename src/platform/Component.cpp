/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable calls, and passes
 * destruction and sequences on to the engine of its node. Without a node there is no engine, and
 * those requests have nothing to act on.
 */
#include "platform/Component.h"

#include "core/Utility.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/SequenceRunner.h"

namespace korvane {

Component::~Component() = default;

Engine* Component::engine() const { return _node ? _node->engine() : nullptr; }

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_pendingDestroy && _node && _node->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // While the node is inactive or Awake has not run, only the flag changes;
    // Engine::NodeActivated reads it later and calls OnEnable if it is set.
    if (!_node || !_node->activeInHierarchy() || !_awoken) return;
    if (enabled && !_enabledCalled) {
        _enabledCalled = true;
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

void Component::Destroy() {
    if (Engine* e = engine()) e->Destroy(this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    Engine* e = engine();
    if (!e || !sequence.valid() || _pendingDestroy) return {};
    if (!_node->activeInHierarchy()) {
        Utility::DebugWarning("Sequence", "a sequence cannot start on " + _node->name() + ": it is inactive");
        return {};
    }
    return e->sequences().Start(this, std::move(sequence), e->frameCount());
}

void Component::StopSequence(SequenceHandle& handle) {
    if (Engine* e = engine()) e->sequences().Stop(handle);
    // Reset even without an engine, so the caller's handle is empty afterwards in either case.
    handle.Reset();
}

void Component::StopAllSequences() {
    if (Engine* e = engine()) e->sequences().StopOwnedBy(this);
}

} // namespace korvane

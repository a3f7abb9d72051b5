#pragma once
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/Sequence.h"

namespace korvane {

class Component;

// Holds the running sequences and resumes them once per frame (engine internal).
struct SequenceHandle::State {
    Sequence::Handle root;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;
    uint64_t startedFrame = 0;
    bool stopped = false;
    bool running = false;  // being resumed right now
};

class SequenceRunner {
public:
    ~SequenceRunner();
    SequenceHandle Start(Component* owner, Sequence sequence, uint64_t frame);
    void Stop(SequenceHandle& handle);
    void StopOwnedBy(const Component* owner);
    void Tick(double dt, uint64_t frame);
    int RunningCount() const;
    void Clear();
    // Forgets the ended and stopped ones (not while ticking).
    void Sweep();

private:
    // Resumes as far as it goes this frame; false once it has ended.
    bool Advance(SequenceHandle::State& s, double dt);
    void Finish(SequenceHandle::State& s);
    std::vector<std::shared_ptr<SequenceHandle::State>> _running;
    bool _ticking = false;
};

} // namespace korvane

/*
 * On waking, hands its node to the engine's DontDestroyOnLoad; without an engine, does nothing.
 */
#include "platform/PersistAcrossLoads.h"

#include "platform/Engine.h"
#include "platform/Node.h"

namespace korvane {

void PersistAcrossLoads::Awake() {
    if (Engine* e = engine()) e->DontDestroyOnLoad(node());
}

} // namespace korvane

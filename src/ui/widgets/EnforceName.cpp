/*
 * Turns itself off on waking without touching the node's name.
 */
#include "ui/widgets/EnforceName.h"

namespace korvane {

void EnforceName::Awake() { SetEnabled(false); }

} // namespace korvane

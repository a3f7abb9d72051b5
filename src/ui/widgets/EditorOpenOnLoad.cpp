/*
 * Leaves waking empty, so the component changes nothing when created.
 */
#include "ui/widgets/EditorOpenOnLoad.h"

namespace korvane {

void EditorOpenOnLoad::Awake() {}

} // namespace korvane

/*
 * Sets the alpha of the node's group and image to zero, whichever exist, leaving the node active.
 */
#include "ui/widgets/InvisibleOnRun.h"

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Node.h"

namespace korvane {

void InvisibleOnRun::Start() {
    if (auto* g = node()->GetComponent<CanvasGroup>()) g->alpha = 0.0f;
    if (auto* i = node()->GetComponent<Image>()) i->color.a = 0;
}

} // namespace korvane

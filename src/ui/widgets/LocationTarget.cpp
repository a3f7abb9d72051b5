#include "ui/widgets/LocationTarget.h"

#include "platform/Node.h"

namespace korvane {

// Our rects are computed from their anchors whenever asked, so there is no pass to force:
// reading the rect once is enough to make the anchors current.
void LocationTarget::Awake() { (void)node()->RectSize(); }

} // namespace korvane

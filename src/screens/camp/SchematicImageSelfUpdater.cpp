#include "screens/camp/SchematicImageSelfUpdater.h"

#include "content/BaseCard.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "ui/cards/CombatCardImageManager.h"

namespace korvane {

void SchematicImageSelfUpdater::BindSchematic(const BaseCard* sch) {
    Image* i = image ? image.get() : node()->GetComponent<Image>();
    if (!i) return;
    i->sprite = sch ? CombatCardImageManager::SpriteByName(sch->imagename(), true) : nullptr;
    // An image without a picture would draw as a plain block.
    i->color.a = sch ? 255 : 0;
}

} // namespace korvane

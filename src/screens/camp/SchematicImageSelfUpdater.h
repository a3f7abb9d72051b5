#pragma once
#include <memory>

#include "platform/Component.h"

namespace korvane {

class BaseCard;
class Image;

// On an image: shows the front picture of a catalogue card (the schematic, or the tool it
// makes), with the fallback picture when the card's art is missing; nothing for no card.
class SchematicImageSelfUpdater : public Component {
public:
    Ref<Image> image;
    void BindSchematic(const BaseCard* sch);
    std::string TypeName() const override { return "SchematicImageSelfUpdater"; }
};

} // namespace korvane

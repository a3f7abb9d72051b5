#pragma once
#include "platform/Image.h"

namespace korvane {

// A picture on a card view. It is drawn where the card's animation puts it, but rasterised
// at the card's resting size: a flip or a lunge scales one texture instead of making a new
// one for every frame's size, while a card shown larger on a larger window still gets art
// made for its pixels.
class CardArtImage : public Image {
public:
    // The node whose own scale the animations change (the card's motion node).
    Ref<Node> animatedNode;

    void Draw(DrawContext& context) override;
    std::string TypeName() const override { return "CardArtImage"; }
};

} // namespace korvane

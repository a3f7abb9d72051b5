#pragma once
#include <memory>

#include "platform/Image.h"

namespace korvane {

class Renderer;
class Texture;

// A picture on a card view. It is drawn where the card's animation puts it, but rasterised
// at the card's resting size: a flip or a lunge scales one texture instead of making a new
// one for every frame's size, while a card shown larger on a larger window still gets art
// made for its pixels. A card moving to a place of another size keeps its picture on the
// way and gets one for its new size when it arrives.
class CardArtImage : public Image {
public:
    // The node whose own scale the animations change (the card's motion node).
    Ref<Node> animatedNode;

    void Draw(DrawContext& context) override;
    std::string TypeName() const override { return "CardArtImage"; }

private:
    int _askedWidth = -1, _askedHeight = -1;
    std::shared_ptr<Texture> _held;
    const Sprite* _heldSprite = nullptr;
    const Renderer* _heldRenderer = nullptr;
};

} // namespace korvane

#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"

namespace korvane {

class Renderer;
class Sprite;
class Texture;

// Draws a sprite (or a flat colour when it has none) into its node's rect.
class Image : public Component {
public:
    enum class FillMethod { eNone, eHorizontal, eVertical };

    Image() = default;
    explicit Image(Color c) : color(c) {}
    explicit Image(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool raycastTarget = true;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::eNone;
    float fillAmount = 1.0f;  // 0..1, from the left (horizontal) or the bottom (vertical)

    // Nine-slice: how far in from each edge of the sprite (in its natural units) the corners
    // reach. Corners keep their size, edges and middle stretch, and the picture is drawn from
    // one texture made at its natural size, so a panel of any size (or one growing in) never
    // rasterises again. All zero: drawn whole.
    struct Slice {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    };
    Slice slice;
    void SetSlice(float all) { slice = {all, all, all, all}; }

    // Finds the sprite by name (Resources::LoadSprite); false when there is none.
    bool SetSpriteByName(const std::string& name);

    bool IsPointerTarget() const override { return raycastTarget; }
    void Draw(DrawContext& context) override;
    std::string TypeName() const override { return "Image"; }

private:
    void DrawSliced(DrawContext& context, RectF dest, Color tint);
    bool DrawSlicedWhole(DrawContext& context, RectF dest, Color tint);

    // A sliced picture made whole for the size it is drawn at (on a renderer that draws on the
    // processor), once that size has held for a few frames.
    struct WholeKey {
        const Sprite* sprite = nullptr;
        const Renderer* renderer = nullptr;
        int width = 0, height = 0;
        float left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const WholeKey&) const = default;
    };
    std::shared_ptr<Texture> _whole;
    WholeKey _wholeKey, _lastKey;
    int _framesAtSize = 0;
};

} // namespace korvane

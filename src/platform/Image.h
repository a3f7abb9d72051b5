#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"

namespace korvane {

class Sprite;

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

    // Finds the sprite by name (Resources::LoadSprite); false when there is none.
    bool SetSpriteByName(const std::string& name);

    bool IsPointerTarget() const override { return raycastTarget; }
    void Draw(DrawContext& context) override;
    std::string TypeName() const override { return "Image"; }
};

} // namespace korvane

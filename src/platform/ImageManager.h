#pragma once
#include <memory>
#include <string>

#include "core/ManagerInstance.h"
#include "platform/Resources.h"
#include "platform/Manager.h"

namespace korvane {

// Card and screen images by name, with a fallback image for a missing one.
class ImageManager : public Manager {
public:
    static Utility::ConditionalDebug DEBUG_IMAGEMANAGER;
    static ImageManager* Instance() { return ManagerInstance<ImageManager>::Instance(); }

    // Assigned in the scene (both default to art of our own when left empty).
    std::shared_ptr<Sprite> fallbackSprite_Debug;
    std::shared_ptr<Sprite> fallbackSprite_Release;
    // The one in use: the debug image in a non-shipping build.
    std::shared_ptr<Sprite> fallbackSprite;

    std::shared_ptr<Sprite> GetSpriteByName(const std::string& spriteResourceName, bool fallbackIfNull) const;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ImageManager"; }
};

} // namespace korvane

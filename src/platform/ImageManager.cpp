#include "platform/ImageManager.h"

#include "core/GlobalSettings.h"

namespace korvane {

Utility::ConditionalDebug ImageManager::DEBUG_IMAGEMANAGER{false, "ImageManager"};

void ImageManager::Awake() {
    if (!RegisterSingle(this, "ImageManager")) return;
    // Our own stand-ins when the scene assigns none: a magenta check (development) or a quiet
    // card-coloured ring (release), from the art folder like every other picture.
    if (!fallbackSprite_Debug) fallbackSprite_Debug = Resources::LoadSprite("fallback_debug");
    if (!fallbackSprite_Release) fallbackSprite_Release = Resources::LoadSprite("fallback_release");
    fallbackSprite = GlobalSettings::NONSHIPPING ? fallbackSprite_Debug : fallbackSprite_Release;
}

void ImageManager::OnDestroy() { UnregisterSingle(this, "ImageManager"); }

std::shared_ptr<Sprite> ImageManager::GetSpriteByName(const std::string& name, bool fallbackIfNull) const {
    if (name.empty()) {
        if (fallbackIfNull) {
            Utility::DebugWarning("spriteResourceName is empty, falling back");
            return fallbackSprite;
        }
        return nullptr;
    }
    if (auto sprite = Resources::LoadSprite(name)) return sprite;
    auto texture = Resources::LoadTexture(name);
    if (!texture) {
        if (fallbackIfNull) {
            Utility::DebugWarning("Card references missing image : " + name);
            return fallbackSprite;
        }
        return nullptr;
    }
    // A bare texture: an image of the whole of it, pivot at its centre.
    Utility::DebugWarning("Resource Image is not native POT : " + name);
    return Resources::SpriteFromTexture(*texture);
}

} // namespace korvane

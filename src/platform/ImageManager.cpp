#include "platform/ImageManager.h"

#include "core/GlobalSettings.h"

namespace korvane {

Utility::ConditionalDebug ImageManager::DEBUG_IMAGEMANAGER{false, "ImageManager"};

namespace {
// Our own stand-ins when the scene assigns none: a magenta check (debug) or a plain card back.
const char* kDebugFallbackSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64"><rect width="64" height="64" fill="#ff00ff"/>)"
    R"(<rect width="32" height="32" fill="#202020"/><rect x="32" y="32" width="32" height="32" fill="#202020"/></svg>)";
const char* kReleaseFallbackSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64"><rect width="64" height="64" rx="6" fill="#2b3440"/>)"
    R"(<circle cx="32" cy="32" r="14" fill="none" stroke="#8a97a8" stroke-width="4"/></svg>)";
} // namespace

void ImageManager::Awake() {
    if (!RegisterSingle(this, "ImageManager")) return;
    if (!fallbackSprite_Debug) fallbackSprite_Debug = Resources::SpriteFromSvg("fallback_debug", kDebugFallbackSvg);
    if (!fallbackSprite_Release) fallbackSprite_Release = Resources::SpriteFromSvg("fallback_release", kReleaseFallbackSvg);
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

/*
 * Makes textures that carry only a size, so the null renderer can count them without pixels; a
 * null surface gives null, uncounted.
 */
#include "platform/Renderer.h"

#include <SDL.h>

namespace korvane {

namespace {
class NullTexture final : public Texture {
public:
    NullTexture(int w, int h) : Texture(w, h) {}
};
} // namespace

std::shared_ptr<Texture> NullRenderer::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    ++texturesCreated;
    return std::make_shared<NullTexture>(surface->w, surface->h);
}

} // namespace korvane

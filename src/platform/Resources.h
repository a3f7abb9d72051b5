#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ArtWorker.h"

struct SDL_Surface;

namespace korvane {

class Renderer;
class SkeletonData;
class Texture;

enum class ResourceType { eSprite, eTexture, eText, eSkeletonData };

// Something found by name under the assets directory.
class Resource {
public:
    virtual ~Resource() = default;
    virtual ResourceType type() const = 0;
    const std::string& name() const { return _name; }

protected:
    explicit Resource(std::string name) : _name(std::move(name)) {}
    std::string _name;
};

// A picture that can be drawn at any size: SVG art (rasterised at the size drawn) or a
// bitmap. Rasterised textures are cached by (renderer, pixel size).
class Sprite : public Resource {
public:
    // The file's bytes; `isSvg` picks the rasteriser.
    Sprite(std::string name, std::string bytes, bool isSvg, int naturalWidth, int naturalHeight);
    ~Sprite() override;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    ResourceType type() const override { return ResourceType::eSprite; }
    bool isSvg() const { return _isSvg; }
    int naturalWidth() const { return _naturalWidth; }
    int naturalHeight() const { return _naturalHeight; }
    // The texture for drawing at this pixel size (SVG), or at the natural size (bitmap).
    // Null (with one warning) when the bytes cannot be decoded.
    std::shared_ptr<Texture> TextureFor(Renderer& renderer, int pixelWidth, int pixelHeight);
    // The texture for art laid out `logicalWidth` by `logicalHeight` and drawn at `scale` (the
    // node's and its parents' scale): rasterised for the layout size and drawn scaled, so a
    // grow or a shrink rasterises nothing new; above 1 it is rasterised larger, in steps of a
    // quarter, so that it stays sharp without a raster per frame.
    std::shared_ptr<Texture> TextureForScaled(Renderer& renderer, float logicalWidth, float logicalHeight, float scale,
                                              float pixelScale);
    static float RasterScaleFor(float scale);
    // The picture cut in nine and laid out in one texture of `pixelWidth` by `pixelHeight`:
    // piece (column c, row r) of the sprite, between sourceX[c]..sourceX[c+1] and
    // sourceY[r]..sourceY[r+1] in natural units, fills the pixels between targetX[c]..targetX[c+1]
    // and targetY[r]..targetY[r+1], stretched smoothly; the sprite is read at its raster of
    // `sourceWidth` by `sourceHeight` (SVG). Null when it cannot be decoded.
    std::shared_ptr<Texture> SlicedTexture(Renderer& renderer, int pixelWidth, int pixelHeight, const int targetX[4],
                                           const int targetY[4], const float sourceX[4], const float sourceY[4],
                                           int sourceWidth, int sourceHeight);
    int rasterCount() const { return _rasterCount; }

    // Starts rasterising the SVG for drawing at this size (as TextureForScaled would) on the
    // art worker, for a picture that will be shown soon; the first TextureFor then takes it
    // instead of rasterising on the spot. A hint: bitmaps, sizes made or under way, nothing.
    void PrefetchScaled(const Renderer& renderer, float logicalWidth, float logicalHeight, float scale);

private:
    static std::pair<int, int> PixelSizeFor(float logicalWidth, float logicalHeight, float scale, float pixelScale);

    std::string _bytes;
    bool _isSvg;
    int _naturalWidth, _naturalHeight;
    std::map<std::tuple<const Renderer*, int, int>, std::shared_ptr<Texture>> _cache;
    std::map<std::pair<int, int>, std::shared_ptr<ArtWorker::Job>> _prefetched;
    int _rasterCount = 0;
    // The rasters the sliced pictures are cut from, by size (pixels the processor reads).
    std::map<std::pair<int, int>, SDL_Surface*> _sliceSources;
    bool _warned = false;
};

// A bitmap (PNG) that is not a sprite of its own: an image must be made from it.
class TextureResource : public Resource {
public:
    TextureResource(std::string name, std::string bytes, int w, int h)
        : Resource(std::move(name)), _bytes(std::move(bytes)), _width(w), _height(h) {}
    ResourceType type() const override { return ResourceType::eTexture; }
    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
    int _width, _height;
};

class TextResource : public Resource {
public:
    TextResource(std::string name, std::string content) : Resource(std::move(name)), text(std::move(content)) {}
    ResourceType type() const override { return ResourceType::eText; }
    std::string text;
};

// Resources by name, found under Paths::AssetsDir() and cached:
//   sprites:  art/<name>.svg, then art/<name>.png
//   textures: textures/<name>.png
//   text:     text/<name>.txt or text/<name>.json
//   skeletal: skeletons/<name>.json
// A name may hold folders ("cards/troop_melee"). Names with ".." are refused.
class Resources {
public:
    static std::shared_ptr<Resource> Load(const std::string& name);
    static std::shared_ptr<Sprite> LoadSprite(const std::string& name);
    static std::shared_ptr<TextureResource> LoadTexture(const std::string& name);
    static std::shared_ptr<TextResource> LoadText(const std::string& name);
    static std::shared_ptr<SkeletonData> LoadSkeletonData(const std::string& name);
    // A sprite made from in-memory bytes (tests, generated art).
    static std::shared_ptr<Sprite> SpriteFromSvg(const std::string& name, const std::string& svg);
    static std::shared_ptr<Sprite> SpriteFromTexture(const TextureResource& texture);
    static void ClearCache();
};

} // namespace korvane

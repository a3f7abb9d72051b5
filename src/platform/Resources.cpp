/*
 * Loads art, textures, text and skeletons by name and shares them through one cache, and turns a
 * sprite's bytes into textures. A drawing request looks in the sprite's own texture cache, then
 * takes a raster begun by PrefetchScaled on the art worker, and otherwise decodes on the spot.
 * Nine-piece pictures are instead composed from a raster the sprite keeps in memory. Prefetching
 * and scaled drawing share PixelSizeFor, because a prefetched raster is found only by its exact
 * pixel size.
 */
#include "platform/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "core/FileText.h"
#include "core/Paths.h"
#include "core/Utility.h"
#include "platform/Renderer.h"
#include "platform/Skeleton.h"

namespace korvane {

namespace {
// Keys start with the kind ("sprite:", "texture:"), so one name can exist as several kinds and the
// loaders' static casts stay right. The map has no lock.
std::map<std::string, std::shared_ptr<Resource>>& Cache() {
    static std::map<std::string, std::shared_ptr<Resource>> cache;
    return cache;
}

// A leading slash is refused because joining an absolute path would discard the assets directory.
// The empty test must come first, as front() needs a character.
bool SafeName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/';
}


// The width and height an SVG asks for (viewBox, else width/height), or 0.
void SvgSize(const std::string& svg, int& w, int& h) {
    w = h = 0;
    std::smatch m;
    static const std::regex viewBox(R"(viewBox\s*=\s*"\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+)\s*")");
    static const std::regex wAttr(R"(<svg[^>]*\swidth\s*=\s*"([\d.]+))");
    static const std::regex hAttr(R"(<svg[^>]*\sheight\s*=\s*"([\d.]+))");
    if (std::regex_search(svg, m, viewBox)) {
        // Fractions are cut off: a viewBox of "0 0 120.9 80" gives 120 by 80.
        w = int(std::stof(m[1]));
        h = int(std::stof(m[2]));
        return;
    }
    if (std::regex_search(svg, m, wAttr)) w = int(std::stof(m[1]));
    if (std::regex_search(svg, m, hAttr)) h = int(std::stof(m[1]));
}

// Decodes the whole picture to learn its size, so success also shows that the bytes can be
// decoded. On failure `w` and `h` are left alone.
bool PngSize(const std::string& bytes, int& w, int& h) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) return false;
    w = s->w;
    h = s->h;
    SDL_FreeSurface(s);
    return true;
}

std::filesystem::path Assets() { return std::filesystem::path(Paths::AssetsDir()); }

// The SVG reader leaks on text that is no SVG at all: it is not handed such text. Safe off
// the main thread (SDL keeps its error text per thread).
bool Readable(const std::string& bytes, bool isSvg) { return !isSvg || bytes.find("<svg") != std::string::npos; }

// Also runs on the art worker, so it must touch nothing but its arguments. The caller owns the
// returned surface and must free it. The pixel size matters only for SVG.
ArtWorker::Result Decode(const std::string& bytes, bool isSvg, int pw, int ph) {
    ArtWorker::Result out;
    const bool readable = Readable(bytes, isSvg);
    SDL_RWops* rw = readable ? SDL_RWFromConstMem(bytes.data(), int(bytes.size())) : nullptr;
    // The sized SVG loader does not close its stream, so the other loader is told not to either
    // (0) and both are closed below.
    if (rw) out.surface = isSvg ? IMG_LoadSizedSVG_RW(rw, pw, ph) : IMG_Load_RW(rw, 0);
    if (rw) SDL_RWclose(rw);
    // Text that was refused never reached SDL_image, so there is no error of its own to report.
    if (!out.surface && readable) out.failure = std::string(": ") + IMG_GetError();
    return out;
}
} // namespace

Sprite::Sprite(std::string name, std::string bytes, bool isSvg, int w, int h)
    : Resource(std::move(name)), _bytes(std::move(bytes)), _isSvg(isSvg), _naturalWidth(w), _naturalHeight(h) {}

// The slice rasters are raw surfaces owned by the sprite; an entry is null where decoding failed.
Sprite::~Sprite() {
    for (auto& [size, surface] : _sliceSources)
        if (surface) SDL_FreeSurface(surface);
}

std::shared_ptr<Texture> Sprite::TextureFor(Renderer& renderer, int pw, int ph) {
    if (!_isSvg) pw = ph = 0;  // bitmaps have one texture, scaled when drawn
    auto key = std::make_tuple(static_cast<const Renderer*>(&renderer), pw, ph);
    // A hit may be null: a picture that failed before is not decoded again on each drawing.
    if (auto it = _cache.find(key); it != _cache.end()) return it->second;
    // Made ahead on the art worker (waited for if still under way), else made now. Sizes
    // made ahead but not asked for are let go: the hint was for the first drawing.
    ArtWorker::Result made;
    // Starts true so that the decode below runs when no job was prefetched; after Take it says
    // whether the raster must still be made here.
    bool dropped = true;
    if (auto it = _prefetched.find({pw, ph}); it != _prefetched.end()) made = ArtWorker::Take(*it->second, dropped);
    _prefetched.clear();
    if (dropped) made = Decode(_bytes, _isSvg, pw, ph);
    std::shared_ptr<Texture> tex;
    if (made.surface) {
        tex = renderer.CreateTexture(made.surface);
        SDL_FreeSurface(made.surface);
        ++_rasterCount;
    } else if (!_warned) {
        _warned = true;
        Utility::DebugWarning("Resources", "image " + _name + " could not be decoded" + made.failure);
    }
    // A few sizes per sprite at most in practice; a sprite animating its size would grow
    // the cache, so keep it bounded.
    if (_cache.size() > 32) _cache.clear();
    _cache[key] = tex;
    return tex;
}

// Only the source raster is kept between calls. The composed texture is new each time, so a caller
// that draws it repeatedly should hold on to it.
std::shared_ptr<Texture> Sprite::SlicedTexture(Renderer& renderer, int pw, int ph, const int targetX[4],
                                               const int targetY[4], const float sourceX[4], const float sourceY[4],
                                               int sourceWidth, int sourceHeight) {
    // The natural size is a divisor below, so a sprite without one cannot be sliced.
    if (pw <= 0 || ph <= 0 || _naturalWidth <= 0 || _naturalHeight <= 0) return nullptr;
    if (!_isSvg) sourceWidth = sourceHeight = 0;  // a bitmap has one raster
    // A reference into the map: assigning `source` stores the raster. After a failure the entry
    // stays null and the next call tries again.
    SDL_Surface*& source = _sliceSources[{sourceWidth, sourceHeight}];
    if (!source) {
        ArtWorker::Result made = Decode(_bytes, _isSvg, sourceWidth, sourceHeight);
        if (!made.surface) return nullptr;
        ++_rasterCount;
        // Brought to the same 32-bit format as `out`, which the soft stretch needs.
        source = SDL_ConvertSurfaceFormat(made.surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(made.surface);
        if (!source) return nullptr;
        // The pieces do not overlap: each is copied as it is, transparency included.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    std::shared_ptr<Texture> tex;
    if (out) {
        // Raster pixels per natural unit: a sprite 100 wide rasterised at 200 gives 2, so a cut at
        // 30 falls on pixel 60.
        const float fx = float(source->w) / float(_naturalWidth), fy = float(source->h) / float(_naturalHeight);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                // Edges are rounded rather than widths, so neighbouring pieces share an edge with
                // no gap or overlap.
                const int sx0 = int(std::lround(sourceX[c] * fx)), sx1 = int(std::lround(sourceX[c + 1] * fx));
                const int sy0 = int(std::lround(sourceY[r] * fy)), sy1 = int(std::lround(sourceY[r + 1] * fy));
                SDL_Rect from{sx0, sy0, sx1 - sx0, sy1 - sy0};
                SDL_Rect to{targetX[c], targetY[r], targetX[c + 1] - targetX[c], targetY[r + 1] - targetY[r]};
                // A border of zero gives an empty piece, which is skipped.
                if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
                if (from.w == to.w && from.h == to.h) SDL_BlitSurface(source, &from, out, &to);
                else SDL_SoftStretchLinear(source, &from, out, &to);
            }
        tex = renderer.CreateTexture(out);
        SDL_FreeSurface(out);
    }
    return tex;
}

// The sign is dropped, so a mirrored node counts like any other. 1.1 becomes 4.4 quarters, rounded
// up to 5, hence 1.25. The small subtraction keeps float noise just above 1.25 from jumping to
// 1.5.
float Sprite::RasterScaleFor(float scale) {
    scale = std::fabs(scale);
    if (scale <= 1.0f) return 1.0f;
    return std::ceil(scale * 4.0f - 1e-4f) / 4.0f;
}

// 100 by 40 at scale 1.1 and pixel scale 2 gives a factor of 2.5, so 250 by 100. Tiny art still
// gets one pixel a side.
std::pair<int, int> Sprite::PixelSizeFor(float w, float h, float scale, float pixelScale) {
    float s = RasterScaleFor(scale) * pixelScale;
    return {std::max(1, int(std::lround(w * s))), std::max(1, int(std::lround(h * s)))};
}

// `pixelScale` must equal the renderer's PixelScale() for a prefetched raster to be found, as
// PrefetchScaled uses that value.
std::shared_ptr<Texture> Sprite::TextureForScaled(Renderer& renderer, float w, float h, float scale, float pixelScale) {
    auto [pw, ph] = PixelSizeFor(w, h, scale, pixelScale);
    return TextureFor(renderer, pw, ph);
}

void Sprite::PrefetchScaled(const Renderer& renderer, float w, float h, float scale) {
    if (!_isSvg || !Readable(_bytes, _isSvg)) return;
    auto size = PixelSizeFor(w, h, scale, renderer.PixelScale());
    if (_prefetched.count(size) || _cache.count({&renderer, size.first, size.second})) return;
    // The job gets its own copy of the bytes, so it does not depend on the sprite staying alive.
    _prefetched[size] = ArtWorker::Submit(
        [bytes = _bytes, size] { return Decode(bytes, true, size.first, size.second); });
}

// The sprite is not put in the cache. An SVG that states no size gets a natural size of 0 by 0,
// which SlicedTexture turns down.
std::shared_ptr<Sprite> Resources::SpriteFromSvg(const std::string& name, const std::string& svg) {
    int w, h;
    SvgSize(svg, w, h);
    return std::make_shared<Sprite>(name, svg, true, w, h);
}

std::shared_ptr<Sprite> Resources::SpriteFromTexture(const TextureResource& t) {
    return std::make_shared<Sprite>(t.name(), t.bytes(), false, t.width(), t.height());
}

// An SVG file wins over a PNG of the same name and is not checked here; bad content shows up at
// the first drawing. Failures are not cached, so a missing name goes back to the disk on each
// call.
std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& name) {
    if (!SafeName(name)) return nullptr;
    auto& cache = Cache();
    std::string key = "sprite:" + name;
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<Sprite>(it->second);
    std::shared_ptr<Sprite> out;
    if (auto svg = ReadFileText(Assets() / "art" / (name + ".svg"))) {
        out = SpriteFromSvg(name, *svg);
    } else if (auto png = ReadFileText(Assets() / "art" / (name + ".png"))) {
        int w = 0, h = 0;
        if (PngSize(*png, w, h)) out = std::make_shared<Sprite>(name, std::move(*png), false, w, h);
        else Utility::DebugWarning("Resources", "art/" + name + ".png is not a readable PNG");
    }
    if (out) cache[key] = out;
    return out;
}

std::shared_ptr<TextureResource> Resources::LoadTexture(const std::string& name) {
    if (!SafeName(name)) return nullptr;
    auto& cache = Cache();
    std::string key = "texture:" + name;
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<TextureResource>(it->second);
    auto png = ReadFileText(Assets() / "textures" / (name + ".png"));
    if (!png) return nullptr;
    int w = 0, h = 0;
    if (!PngSize(*png, w, h)) {
        Utility::DebugWarning("Resources", "textures/" + name + ".png is not a readable PNG");
        return nullptr;
    }
    auto out = std::make_shared<TextureResource>(name, std::move(*png), w, h);
    cache[key] = out;
    return out;
}

// The cached object is shared, so changing its `text` changes it for every holder.
std::shared_ptr<TextResource> Resources::LoadText(const std::string& name) {
    if (!SafeName(name)) return nullptr;
    auto& cache = Cache();
    std::string key = "text:" + name;
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<TextResource>(it->second);
    auto text = ReadFileText(Assets() / "text" / (name + ".txt"));
    if (!text) text = ReadFileText(Assets() / "text" / (name + ".json"));
    if (!text) return nullptr;
    auto out = std::make_shared<TextResource>(name, std::move(*text));
    cache[key] = out;
    return out;
}

std::shared_ptr<SkeletonData> Resources::LoadSkeletonData(const std::string& name) {
    if (!SafeName(name)) return nullptr;
    auto& cache = Cache();
    std::string key = "skeleton:" + name;
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<SkeletonData>(it->second);
    auto text = ReadFileText(Assets() / "skeletons" / (name + ".json"));
    if (!text) return nullptr;
    auto out = SkeletonData::Parse(name, *text);
    // A failed parse is not stored, so the next call reads the file again.
    if (out) cache[key] = out;
    return out;
}

// The order decides when a name exists as several kinds: a sprite hides a texture, a skeleton or a
// text.
std::shared_ptr<Resource> Resources::Load(const std::string& name) {
    if (auto s = LoadSprite(name)) return s;
    if (auto t = LoadTexture(name)) return t;
    if (auto k = LoadSkeletonData(name)) return k;
    if (auto x = LoadText(name)) return x;
    return nullptr;
}

// Resources still held elsewhere live on, but the next load of that name makes a separate object.
void Resources::ClearCache() { Cache().clear(); }

} // namespace korvane

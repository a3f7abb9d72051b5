#include "platform/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Fonts.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/RichText.h"

namespace korvane {

namespace label_layout {
struct Piece {
    std::string text;
    bool bold = false;
    Color color;
    int px = 1;
    float x = 0, width = 0;
    int codepoints = 0;
    int firstVisible = 0; // index of its first character in the whole text
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0;
    float x = 0, y = 0; // where it was drawn in the rect (alignment applied)
    int firstVisible = 0, codepoints = 0;
};
struct TextLayout {
    std::vector<Line> lines;
    float width = 0, height = 0;
    int codepoints = 0;
};
} // namespace label_layout

// The text as last rasterised: where each line and character went, so that a visible limit
// is drawn from the same texture.
struct Label::TextRaster {
    label_layout::TextLayout text;
    float pixelScale = 1.0f;
};

namespace {
using label_layout::Line;
using label_layout::Piece;
using label_layout::TextLayout;

std::atomic<uint64_t> gRasterisations{0};

float MeasurePx(TTF_Font* f, const std::string& s) {
    if (!f || s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return float(w);
}

// Lays the runs out in lines no wider than `maxWidth` (logical pixels) when wrapping.
TextLayout Lay(const std::vector<RichTextRun>& runs, const std::string& family, float size, float nominal,
               Color baseColor, float maxWidth, bool wrap, float ps) {
    TextLayout out;
    Line line;
    auto endLine = [&](float fallbackHeight) {
        if (line.height <= 0) line.height = fallbackHeight;
        out.width = std::max(out.width, line.width);
        out.height += line.height;
        out.lines.push_back(std::move(line));
        line = Line{};
    };
    float defaultHeight = 0;
    for (auto& run : runs) {
        float runSize = run.absoluteSize > 0 ? float(run.absoluteSize) * size / nominal : size;
        int px = std::max(1, int(std::lround(runSize * ps)));
        TTF_Font* font = Fonts::Get(family, run.bold, px);
        float lineSkip = font ? float(TTF_FontLineSkip(font)) / ps : runSize * 1.2f;
        if (defaultHeight <= 0) defaultHeight = lineSkip;
        Color color = run.hasColor ? run.color : baseColor;
        // Words keep their trailing space so the visible count includes spaces.
        size_t i = 0;
        const std::string& t = run.text;
        while (i < t.size()) {
            if (t[i] == '\n') {
                Piece nl;
                nl.codepoints = 1;
                nl.px = px;
                nl.x = line.width;
                line.pieces.push_back(nl);
                line.height = std::max(line.height, lineSkip);
                endLine(lineSkip);
                ++i;
                continue;
            }
            size_t j = i;
            while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
            while (j < t.size() && t[j] == ' ') ++j;
            std::string word = t.substr(i, j - i);
            std::string trimmed = word;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            float w = MeasurePx(font, word) / ps;
            float wTrim = MeasurePx(font, trimmed) / ps;
            if (wrap && !line.pieces.empty() && line.width + wTrim > maxWidth + 0.5f) endLine(lineSkip);
            Piece p;
            p.text = word;
            p.bold = run.bold;
            p.color = color;
            p.px = px;
            p.x = line.width;
            p.width = w;
            p.codepoints = RichText::CodePoints(word);
            line.pieces.push_back(std::move(p));
            line.width += w;
            line.height = std::max(line.height, lineSkip);
            i = j;
        }
    }
    if (!line.pieces.empty() || out.lines.empty()) endLine(defaultHeight > 0 ? defaultHeight : size * 1.2f);
    // Trailing spaces do not count against the width.
    out.width = 0;
    for (auto& l : out.lines) {
        float w = l.width;
        if (!l.pieces.empty()) {
            auto& last = l.pieces.back();
            std::string trimmed = last.text;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            if (trimmed.size() != last.text.size()) {
                TTF_Font* f = Fonts::Get(family, last.bold, last.px);
                w = last.x + MeasurePx(f, trimmed) / ps;
            }
        }
        l.width = w;
        out.width = std::max(out.width, w);
    }
    return out;
}
} // namespace

Label::Label() = default;
Label::Label(std::string t, float size) : _text(std::move(t)), _fontSize(size) {}
Label::~Label() = default;

uint64_t Label::RasterisationCount() { return gRasterisations.load(); }

void Label::SetText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    MarkDirty();
}
void Label::SetFont(const std::string& family) {
    if (family == _font) return;
    _font = family;
    MarkDirty();
}
void Label::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    MarkDirty();
}
void Label::SetAutoSize(bool on, float minSize, float maxSize) {
    _autoSize = on;
    _fontSizeMin = std::max(1.0f, std::min(minSize, maxSize));
    _fontSizeMax = std::max(_fontSizeMin, maxSize);
    MarkDirty();
}
void Label::SetFontSizeMax(float maxSize) {
    if (maxSize == _fontSizeMax) return;
    _fontSizeMax = std::max(_fontSizeMin, maxSize);
    MarkDirty();
}
void Label::SetMaxVisibleCharacters(int n) {
    // The text is laid out and rasterised whole; the limit only changes what is drawn of it
    // (and the fit is made on the whole text, so typing never changes the size).
    _maxVisible = n;
}
int Label::visibleLength() const { return _plainText ? RichText::CodePoints(_text) : RichText::VisibleLength(_text); }
void Label::SetPlainText(bool plain) {
    if (plain == _plainText) return;
    _plainText = plain;
    MarkDirty();
}
void Label::SetBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    MarkDirty();
}
void Label::SetAllCaps(bool caps) {
    if (caps == _allCaps) return;
    _allCaps = caps;
    MarkDirty();
}
std::vector<RichTextRun> Label::Runs() const {
    auto runs = _plainText ? RichText::Plain(_text) : RichText::Parse(_text);
    if (_bold)
        for (auto& r : runs) r.bold = true;
    // Bytes of a multi-byte character are all above 0x7f and stay as they are.
    if (_allCaps)
        for (auto& r : runs)
            for (char& c : r.text)
                if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return runs;
}
void Label::SetColor(Color c) {
    if (c == _color) return;
    // Only the opacity changed: it is applied when drawing.
    Color before = _color;
    _color = c;
    before.a = c.a;
    if (!(before == c)) _dirty = true;
}
void Label::SetAlignment(HAlign h, VAlign v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    MarkDirty();
}
void Label::SetWrap(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    MarkDirty();
}

std::optional<Vec2> Label::PreferredSize(float widthLimit) const {
    float ps = _rasterPixelScale > 0 ? _rasterPixelScale : 1.0f;
    if (!_preferredDirty && widthLimit == _preferredLimit && ps == _preferredPixelScale) return _preferred;
    float size = _autoSize ? _fontSizeMax : _fontSize;
    bool wrap = _wrap && widthLimit > 0;
    auto l = Lay(Runs(), _font, size, size, _color, wrap ? widthLimit : 0.0f, wrap, ps);
    _preferred = _text.empty() ? Vec2{0, l.height} : Vec2{std::ceil(l.width), std::ceil(l.height)};
    _preferredDirty = false;
    _preferredLimit = widthLimit;
    _preferredPixelScale = ps;
    return _preferred;
}

bool Label::Refresh() {
    Vec2 rs = node() ? node()->RectSize() : Vec2{0, 0};
    auto runs = Runs();
    // Measured as it will be drawn: glyph widths do not scale exactly with the pixel size.
    float ps = _rasterPixelScale > 0 ? _rasterPixelScale : 1.0f;
    if (!_autoSize) {
        _fittedSize = _fontSize;
        auto l = Lay(runs, _font, _fontSize, _fontSize, _color, rs.x, _wrap, ps);
        return l.height <= rs.y + 0.5f && (!_wrap || l.width <= rs.x + 0.5f);
    }
    // The largest whole size that fits, found by halving.
    auto fits = [&](int s) {
        auto l = Lay(runs, _font, float(s), _fontSizeMax, _color, rs.x, _wrap, ps);
        return l.height <= rs.y + 0.5f && l.width <= rs.x + 0.5f;
    };
    int lo = int(std::ceil(_fontSizeMin)), hi = int(std::floor(_fontSizeMax));
    if (hi < lo) hi = lo;
    if (fits(hi)) {
        _fittedSize = float(hi);
        return true;
    }
    if (!fits(lo)) {
        _fittedSize = float(lo);
        return false;
    }
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid;
    }
    _fittedSize = float(lo);
    return true;
}

void Label::Layout() {
    if (!node()) return;
    Vec2 rs = node()->RectSize();
    // The fit runs here so the chosen size can be read after a frame; Draw rasterises.
    if (_fitDirty || rs != _fitRectSize) {
        Refresh();
        _fitRectSize = rs;
        _fitDirty = false;
    }
}

void Label::Rasterise(const DrawContext& ctx, Vec2 rs) {
    bool scaleChanged = ctx.pixelScale != _rasterPixelScale;
    _rasterPixelScale = ctx.pixelScale;
    if (rs != _fitRectSize || _fitDirty || scaleChanged) Refresh();
    _fitRectSize = rs;
    _texture.reset();
    float ps = ctx.pixelScale;
    auto runs = Runs();
    float size = fontSize();
    float nominal = _autoSize ? _fontSizeMax : _fontSize;
    // The base colour's opacity is applied when drawing, so fading a label never rasterises it.
    Color opaque = _color;
    opaque.a = 255;
    if (!_layout) _layout = std::make_unique<TextRaster>();
    _layout->text = Lay(runs, _font, size, nominal, opaque, rs.x, _wrap, ps);
    _layout->pixelScale = ps;
    TextLayout& lay = _layout->text;
    int W = std::max(1, int(std::ceil(rs.x * ps))), H = std::max(1, int(std::ceil(rs.y * ps)));
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    float y = 0;
    if (_vAlign == VAlign::eMiddle) y = (rs.y - lay.height) / 2;
    else if (_vAlign == VAlign::eBottom) y = rs.y - lay.height;
    int visible = 0;
    if (surf) SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 0, 0, 0, 0));
    // The whole text, every character shown: a visible limit only changes what is drawn of it.
    for (auto& line : lay.lines) {
        float x = 0;
        if (_hAlign == HAlign::eCenter) x = (rs.x - line.width) / 2;
        else if (_hAlign == HAlign::eRight) x = rs.x - line.width;
        line.x = x;
        line.y = y;
        line.firstVisible = visible;
        for (auto& p : line.pieces) {
            p.firstVisible = visible;
            visible += p.codepoints;
            if (!surf || p.text.empty() || p.text == "\n") continue;
            TTF_Font* f = Fonts::Get(_font, p.bold, p.px);
            if (!f) continue;
            SDL_Color c{p.color.r, p.color.g, p.color.b, p.color.a};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, p.text.c_str(), c);
            if (!glyphs) continue;
            // Baselines line up: pieces of a smaller size sit lower in a taller line.
            float pieceHeight = float(TTF_FontLineSkip(f)) / ps;
            SDL_Rect dst{int(std::lround((x + p.x) * ps)), int(std::lround((y + line.height - pieceHeight) * ps)),
                         glyphs->w, glyphs->h};
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(glyphs, nullptr, surf, &dst);
            SDL_FreeSurface(glyphs);
        }
        line.codepoints = visible - line.firstVisible;
        y += line.height;
    }
    lay.codepoints = visible;
    if (surf) {
        _texture = ctx.renderer->CreateTexture(surf);
        SDL_FreeSurface(surf);
    }
    ++_rasterisations;
    ++gRasterisations;
    _dirty = false;
    _fitDirty = false;
    _rasterRectSize = rs;
    _rasterPixelScale = ctx.pixelScale;
    _textureRenderer = ctx.renderer;
}

float Label::RevealedWidth(const Line& line, int shown) const {
    // Where the `shown`-th character of the line ends, measured as it was rasterised.
    for (const auto& p : line.pieces) {
        int into = shown - (p.firstVisible - line.firstVisible);
        if (into <= 0) return p.x;
        if (into >= p.codepoints) continue;
        TTF_Font* f = Fonts::Get(_font, p.bold, p.px);
        return p.x + MeasurePx(f, RichText::FirstCodePoints(p.text, into)) / _layout->pixelScale;
    }
    return line.width;
}

void Label::Draw(DrawContext& ctx) {
    Vec2 rs = ctx.rectSize;
    if (rs.x <= 0 || rs.y <= 0 || _text.empty() || _maxVisible <= 0) return;
    bool stale = _dirty || rs != _rasterRectSize || ctx.pixelScale != _rasterPixelScale ||
                 _textureRenderer != ctx.renderer || !_texture || !_layout;
    if (stale) Rasterise(ctx, rs);
    if (!_texture || !_layout) return;
    uint8_t alpha = uint8_t(std::clamp(ctx.alpha * (_color.a / 255.0f), 0.0f, 1.0f) * 255.0f + 0.5f);
    if (alpha == 0) return;
    const float sx = float(_texture->width()) / rs.x, sy = float(_texture->height()) / rs.y;
    // A part of the rect (local coordinates) drawn from the same part of the texture; turned
    // and scaled with the node.
    auto drawPart = [&](float x0, float y0, float w, float h) {
        if (w <= 0 || h <= 0) return;
        DrawQuad q;
        q.source = {x0 * sx, y0 * sy, w * sx, h * sy};
        Vec2 centre = ctx.localToScreen.Apply({x0 + w / 2, y0 + h / 2});
        Vec2 sz{w * ctx.totalScale.x, h * ctx.totalScale.y};
        q.dest = {centre.x - sz.x / 2, centre.y - sz.y / 2, sz.x, sz.y};
        q.angle = ctx.totalRotation;
        q.tint = {255, 255, 255, alpha};
        ctx.renderer->DrawTexture(*_texture, q);
    };
    const TextLayout& lay = _layout->text;
    if (_maxVisible >= lay.codepoints) {
        drawPart(0, 0, rs.x, rs.y);
        return;
    }
    // Typing: the lines already typed in one piece, then the typed part of the current line.
    bool linesTyped = false;
    for (const auto& line : lay.lines) {
        if (line.firstVisible + line.codepoints <= _maxVisible) {
            linesTyped = true;
            continue;
        }
        if (linesTyped) drawPart(0, 0, rs.x, line.y);
        int shown = _maxVisible - line.firstVisible;
        if (shown > 0) drawPart(0, line.y, line.x + RevealedWidth(line, shown), line.height);
        return;
    }
}

} // namespace korvane

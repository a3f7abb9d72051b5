#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/RichText.h"

namespace korvane {

class Texture;
namespace label_layout {
struct Line;
}

// A rich-text label (see RichText for the markup). It wraps at its rect's width, can show
// only its first N visible characters, and can size its font automatically: the largest
// whole size between the minimum and the maximum at which the wrapped text fits its rect.
// The text is laid out and rasterised whole, once, and drawn from the cached texture until
// something that changes its look changes (text, size, colour, font, alignment, rect size).
// A visible-character limit (typing) and the colour's opacity only change what is drawn of it.
class Label : public Component {
public:
    enum class HAlign { eLeft, eCenter, eRight };
    enum class VAlign { eTop, eMiddle, eBottom };

    Label();
    explicit Label(std::string t, float size = 32.0f);
    ~Label() override;

    const std::string& text() const { return _text; }
    void SetText(const std::string& text);
    // Plain-text mode: the text is shown exactly as it is, markup characters included (what a
    // player typed). Off by default.
    bool plainText() const { return _plainText; }
    void SetPlainText(bool plain);
    // The whole text in the bold face of its family (as if inside <b>...</b>).
    bool bold() const { return _bold; }
    void SetBold(bool bold);
    // Shown in capitals (Latin letters), the text itself unchanged: a button's caption reads
    // like the others whatever case its text has.
    bool allCaps() const { return _allCaps; }
    void SetAllCaps(bool caps);

    // The font family by name ("DejaVuSans", "DejaVuSerif", "DejaVuSansMono", ...).
    const std::string& font() const { return _font; }
    void SetFont(const std::string& family);

    // With automatic sizing off, the size set; with it on, the size the last fit chose.
    float fontSize() const { return _autoSize ? _fittedSize : _fontSize; }
    void SetFontSize(float size);
    bool autoSize() const { return _autoSize; }
    void SetAutoSize(bool on, float minSize, float maxSize);
    float fontSizeMin() const { return _fontSizeMin; }
    float fontSizeMax() const { return _fontSizeMax; }
    void SetFontSizeMax(float maxSize);

    // Visible-character limit (markup does not count); large means everything.
    int maxVisibleCharacters() const { return _maxVisible; }
    void SetMaxVisibleCharacters(int n);
    int visibleLength() const;

    Color color() const { return _color; }
    void SetColor(Color c);
    HAlign hAlign() const { return _hAlign; }
    VAlign vAlign() const { return _vAlign; }
    void SetAlignment(HAlign h, VAlign v);
    bool wrap() const { return _wrap; }
    void SetWrap(bool wrap);

    bool raycastTarget = false;
    bool IsPointerTarget() const override { return raycastTarget; }

    // Runs the fit and layout now (Draw does it when needed). True when the text fits.
    bool Refresh();
    // The size the text takes at its font size (the largest, when sizing automatically),
    // wrapped at `widthLimit` when above 0 and wrapping is on.
    std::optional<Vec2> PreferredSize(float widthLimit) const override;
    void Layout() override;
    void Draw(DrawContext& context) override;
    std::string TypeName() const override { return "Label"; }

    // How many times any label has rasterised its text (benchmarks and tests read it).
    static uint64_t RasterisationCount();
    uint64_t ownRasterisations() const { return _rasterisations; }

private:
    struct TextRaster;
    void MarkDirty() { _dirty = _fitDirty = _preferredDirty = true; }
    std::vector<RichTextRun> Runs() const;
    void Rasterise(const DrawContext& ctx, Vec2 rectSize);
    float RevealedWidth(const label_layout::Line& line, int shown) const;

    std::string _text;
    std::string _font = "DejaVuSans";
    float _fontSize = 32.0f;
    bool _autoSize = false;
    float _fontSizeMin = 10.0f;
    float _fontSizeMax = 72.0f;
    float _fittedSize = 32.0f;
    int _maxVisible = 99999;
    Color _color = Color::White();
    HAlign _hAlign = HAlign::eCenter;
    VAlign _vAlign = VAlign::eMiddle;
    bool _wrap = true;
    bool _plainText = false;
    bool _bold = false;
    bool _allCaps = false;

    bool _dirty = true;
    bool _fitDirty = true;
    Vec2 _rasterRectSize{-1.0f, -1.0f};
    Vec2 _fitRectSize{-1.0f, -1.0f};
    float _rasterPixelScale = 0.0f;
    std::shared_ptr<Texture> _texture;
    std::unique_ptr<TextRaster> _layout;
    // The last preferred size asked for (fitters ask every frame).
    mutable bool _preferredDirty = true;
    mutable float _preferredLimit = -1.0f;
    mutable float _preferredPixelScale = 0.0f;
    mutable Vec2 _preferred;
    const void* _textureRenderer = nullptr;
    uint64_t _rasterisations = 0;
};

} // namespace korvane

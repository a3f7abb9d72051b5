#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace korvane {

// Open fonts by family, weight and pixel size, kept for the whole run. A family is found as
// a font shipped with the game (assets/fonts/<family>.ttf, <family>-Bold.ttf, with its
// licence beside it), else through fontconfig by family name ("DejaVuSans" and
// "DejaVu Sans" alike). A family fontconfig does not have gives its closest match, with one
// warning naming both.
class Fonts {
public:
    // Null (with one warning per file) when the font cannot be opened.
    static TTF_Font* Get(const std::string& family, bool bold, int pixelSize);
    // The font file for a family and weight; empty (with a warning) when there is none at all.
    static std::string PathFor(const std::string& family, bool bold);
    // Starts reading fontconfig's configuration on a thread of its own (once), so that the
    // first font looked up does not wait for it all.
    static void LoadAhead();
};

} // namespace korvane

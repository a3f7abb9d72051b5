#pragma once
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace korvane {

// Open fonts by family, weight and pixel size, kept for the whole run.
class Fonts {
public:
    // Null (with one warning per file) when the font cannot be opened.
    static TTF_Font* Get(const std::string& family, bool bold, int pixelSize);
    static std::string PathFor(const std::string& family, bool bold);
};

} // namespace korvane

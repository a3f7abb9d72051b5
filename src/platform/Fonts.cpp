#include "platform/Fonts.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <tuple>

#include "core/Utility.h"

namespace korvane {

std::string Fonts::PathFor(const std::string& family, bool bold) {
    return "/usr/share/fonts/truetype/dejavu/" + family + (bold ? "-Bold" : "") + ".ttf";
}

namespace {
// Closes the fonts at exit, before the library's own state goes.
struct OpenFonts {
    std::map<std::tuple<std::string, bool, int>, TTF_Font*> fonts;
    ~OpenFonts() {
        for (auto& [key, f] : fonts)
            if (f) TTF_CloseFont(f);
    }
};
} // namespace

TTF_Font* Fonts::Get(const std::string& family, bool bold, int pixelSize) {
    static OpenFonts holder;
    auto& open = holder.fonts;
    static std::set<std::string> warned;
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_tuple(family, bold, pixelSize);
    if (auto it = open.find(key); it != open.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    std::string path = PathFor(family, bold);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && family != "DejaVuSans") {
        if (warned.insert(path).second) Utility::DebugWarning("Fonts", "no font " + path + ", using DejaVuSans");
        f = Get("DejaVuSans", bold, pixelSize);
    } else if (!f) {
        if (warned.insert(path).second) Utility::DebugWarning("Fonts", "no font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    open[key] = f;
    return f;
}

} // namespace korvane

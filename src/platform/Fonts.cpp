/*
 * Turns a family, weight and pixel size into an open SDL_ttf font. Get looks in its table of open
 * fonts first, then asks PathFor for a file, which tries the shipped fonts and only then
 * fontconfig. LoadAhead is optional: the first fontconfig lookup starts the load itself if nothing
 * has, and waits for it. The tables are function statics without a lock, so calls must not overlap
 * on several threads.
 */
#include "platform/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <system_error>
#include <tuple>

#include "core/Paths.h"
#include "core/Utility.h"

namespace korvane {

namespace {
// Fontconfig's configuration, loaded once and released at exit. Reading it (the font
// directories' caches) is slow; it is read on a thread of its own from LoadAhead so that the
// first text drawn finds it ready. Used from the main thread only.
class FontConfig {
public:
    static FontConfig& Instance() {
        static FontConfig fc;
        return fc;
    }
    ~FontConfig() {
        // Goes through config() rather than _config, so a load still running is waited for and its
        // result is released before FcFini.
        FcConfig* c = config();
        if (c) FcConfigDestroy(c);
        FcFini();
    }

    void StartLoading() {
        if (_started) return;
        _started = true;
        try {
            _loading = std::async(std::launch::async, [] { return FcInitLoadConfigAndFonts(); });
        } catch (const std::system_error&) {
            _config = FcInitLoadConfigAndFonts();  // no thread to be had: read it here
        }
    }

    FcConfig* config() {
        StartLoading();
        // get() blocks until the loading thread is done and leaves the future invalid, so later
        // calls skip it and return the stored pointer, which is null if the load failed.
        if (_loading.valid()) _config = _loading.get();
        return _config;
    }

private:
    bool _started = false;
    std::future<FcConfig*> _loading;
    FcConfig* _config = nullptr;
};

// Drops whitespace and lowers case, so "DejaVu Sans" and "DejaVuSans" both become "dejavusans" and
// Matched does not warn about a mere difference in spelling.
std::string Squashed(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        if (!std::isspace(c)) out += char(std::tolower(c));
    return out;
}

std::string Shipped(const std::string& family, bool bold) {
    std::error_code ec;
    auto p = std::filesystem::path(Paths::AssetsDir()) / "fonts" / (family + (bold ? "-Bold" : "") + ".ttf");
    return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}

std::string Matched(const std::string& family, bool bold) {
    FcConfig* config = FontConfig::Instance().config();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before FcFontMatch: the first applies the configuration's
    // rules, such as family aliases, the second fills in whatever the pattern still leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        // The strings fetched here belong to the match, so the path is copied and the warning
        // built before the match is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            Squashed(reinterpret_cast<char*>(matchedFamily)) != Squashed(family))
            Utility::DebugWarning("Fonts", "no font family " + family + ", using " +
                                               reinterpret_cast<char*>(matchedFamily));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

// Closes the fonts at exit, before the library's own state goes.
struct OpenFonts {
    std::map<std::tuple<std::string, bool, int>, TTF_Font*> fonts;
    ~OpenFonts() {
        for (auto& [key, f] : fonts)
            if (f) TTF_CloseFont(f);
    }
};
} // namespace

void Fonts::LoadAhead() { FontConfig::Instance().StartLoading(); }

std::string Fonts::PathFor(const std::string& family, bool bold) {
    static std::map<std::pair<std::string, bool>, std::string> found;
    auto key = std::make_pair(family, bold);
    // Empty results are kept too, so a family with no file warns once per weight and is not
    // searched for again.
    if (auto it = found.find(key); it != found.end()) return it->second;
    std::string path = Shipped(family, bold);
    if (path.empty()) path = Matched(family, bold);
    if (path.empty()) Utility::DebugWarning("Fonts", "no font at all for " + family + " (is fontconfig set up?)");
    found[key] = path;
    return path;
}

TTF_Font* Fonts::Get(const std::string& family, bool bold, int pixelSize) {
    static OpenFonts holder;
    auto& open = holder.fonts;
    static std::set<std::string> warned;
    // Clamped before the key is made, so sizes 0 and -3 share the entry of size 1.
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_tuple(family, bold, pixelSize);
    if (auto it = open.find(key); it != open.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
    std::string path = PathFor(family, bold);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    // The nested call asks for DejaVuSans itself, so it cannot recurse further; if that fails as
    // well it takes the other branch and returns null. Warnings are keyed by path and family, so
    // further sizes of the same file stay quiet.
    if (!f && family != "DejaVuSans") {
        if (warned.insert(path + family).second)
            Utility::DebugWarning("Fonts", "font " + family + " (" + path + ") does not open, using DejaVuSans");
        f = Get("DejaVuSans", bold, pixelSize);
    } else if (!f) {
        if (warned.insert(path + family).second)
            Utility::DebugWarning("Fonts", "font " + family + " (" + path + ") does not open: " + TTF_GetError());
        return nullptr;
    }
    open[key] = f;
    return f;
}

} // namespace korvane

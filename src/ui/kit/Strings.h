#pragma once
#include <initializer_list>
#include <string>

namespace korvane {

// The texts a player reads, from one table (assets/text/en.json and the files of assets/text/en/,
// each an object of key -> text),
// read once at start. Screens ask by key, so every text can be reviewed and translated in
// one place. A key that the table lacks shows as "[key]" (and warns once), so a gap is seen
// on screen instead of hiding.
class Strings {
public:
    // Reads the table (Resources text "en"); true when it read. Reading again replaces it.
    static bool Load(const std::string& language = "en");
    // A table given directly (tests).
    static void LoadFromJson(const std::string& jsonText);
    static bool Has(const std::string& key);
    static std::string Get(const std::string& key);
    // The text with "{0}", "{1}", ... replaced by the arguments.
    static std::string Format(const std::string& key, std::initializer_list<std::string> args);
    // The same replacement on a text of the caller's.
    static std::string Substitute(const std::string& text, std::initializer_list<std::string> args);
    static size_t Count();
};

} // namespace korvane

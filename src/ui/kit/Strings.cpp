/*
 * Keeps one process-wide table of texts by key, filled from JSON files or from a given string, and
 * answers lookups from it. Both ways of loading go through Reset and then Add. Has and Get load
 * the default language if nothing was loaded before, and Format is Get followed by Substitute.
 */
#include "ui/kit/Strings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/FileText.h"
#include "core/Paths.h"
#include "core/Utility.h"

namespace korvane {

namespace {
struct Table {
    std::map<std::string, std::string> texts;
    bool loaded = false;
    std::set<std::string> warned;
};
Table& TheTable() {
    static Table t;
    return t;
}

// Sets loaded before anything is read, so a failed load is not retried on each lookup. Clearing
// warned lets missing keys warn again after a reload.
void Reset() {
    Table& t = TheTable();
    t.texts.clear();
    t.warned.clear();
    t.loaded = true;
}

void Add(const std::string& jsonText, const std::string& origin) {
    Table& t = TheTable();
    // With exceptions off, malformed JSON gives a discarded value, which is not an object either
    // and so ends in the same warning.
    auto j = nlohmann::json::parse(jsonText, nullptr, false);
    if (!j.is_object()) {
        Utility::DebugWarning("Strings", origin + " is not a JSON object of texts; its texts show by their keys");
        return;
    }
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            Utility::DebugWarning("Strings", origin + ": the text of \"" + key + "\" is not a string");
            continue;
        }
        // emplace never overwrites, so between files the one added first wins.
        if (!t.texts.emplace(key, value.get<std::string>()).second)
            Utility::DebugWarning("Strings", origin + ": \"" + key + "\" is given twice; the first text stands");
    }
}

} // namespace

bool Strings::Load(const std::string& language) {
    // The table is text/<language>.json and, for the screens of each area, the files of the
    // folder text/<language>/, read in name order.
    Reset();
    namespace fs = std::filesystem;
    const fs::path base = fs::path(Paths::AssetsDir()) / "text";
    bool any = false;
    if (auto text = ReadFileText(base / (language + ".json"))) {
        Add(*text, "text/" + language + ".json");
        any = true;
    }
    std::error_code ec;
    std::vector<fs::path> parts;
    // The error code makes a missing folder an empty range instead of an exception.
    for (const auto& entry : fs::directory_iterator(base / language, ec))
        if (entry.path().extension() == ".json") parts.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the winner of a duplicate key the same on
    // every machine.
    std::sort(parts.begin(), parts.end());
    for (const auto& p : parts)
        if (auto text = ReadFileText(p)) {
            Add(*text, "text/" + language + "/" + p.filename().string());
            any = true;
        }
    if (!any) Utility::DebugWarning("Strings", "no strings table text/" + language + ".json; every text shows by its key");
    return any;
}

void Strings::LoadFromJson(const std::string& jsonText) {
    Reset();
    Add(jsonText, "the strings table");
}

bool Strings::Has(const std::string& key) {
    if (!TheTable().loaded) Load();
    return TheTable().texts.count(key) > 0;
}

std::string Strings::Get(const std::string& key) {
    Table& t = TheTable();
    if (!t.loaded) Load();
    if (auto it = t.texts.find(key); it != t.texts.end()) return it->second;
    if (t.warned.insert(key).second) Utility::DebugWarning("Strings", "no text for \"" + key + "\"");
    return "[" + key + "]";
}

// Takes one or two digits between braces: "Wave {1} of {0}" with "5" and "2" gives "Wave 2 of 5".
// Anything else, such as "{}", "{123}" or an index without an argument, is copied as it stands.
// Inserted arguments are not scanned again, so braces inside them are harmless.
std::string Strings::Substitute(const std::string& text, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) digits = digits && text[k] >= '0' && text[k] <= '9';
                if (digits) {
                    size_t n = std::stoul(text.substr(i + 1, close - i - 1));
                    if (n < args.size()) {
                        out += *(args.begin() + n);
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += text[i];
    }
    return out;
}

std::string Strings::Format(const std::string& key, std::initializer_list<std::string> args) {
    return Substitute(Get(key), args);
}

// Does not trigger a load, so it gives 0 before the first one.
size_t Strings::Count() { return TheTable().texts.size(); }

} // namespace korvane

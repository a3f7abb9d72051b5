// `korvane-tool save ...`: reading, writing and checking save files.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "KorvaneToolCommands.h"
#include "core/LogCapture.h"
#include "core/LogText.h"
#include "core/Utility_JSON.h"
#include "rules/CardRecordKinds.h"
#include "rules/RulesRecordKinds.h"
#include "state/RecordKinds.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"
#include "state/Utility_Crypto_Encryptor.h"

namespace korvane::tool {

namespace {

// Log lines go to stderr, so that stdout holds only what the command prints.
void LogToStderr() { spdlog::set_default_logger(std::make_shared<spdlog::logger>("save", std::make_shared<spdlog::sinks::stderr_sink_mt>())); }

int Fail(const std::string& command, const std::string& reason) {
    // One line that cannot drive the terminal, whatever the damaged text quoted in the reason holds.
    std::cerr << "korvane-tool save " << command << ": " << LogText::Escaped(reason) << "\n";
    SetExitCode(1);
    return 1;
}

// The plain text form of a save file, encrypted or clear. The game's own names decide the
// form; any other name is tried as an encrypted save first.
bool ReadAnySave(const std::string& path, std::string& text, std::string& failure) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        failure = "no such file: " + path;
        return false;
    }
    std::string leaf = std::filesystem::path(path).filename().string();
    if (leaf == UserDataManager::kUnsecureFileLeaf) return UserDataManager::ReadSaveText(path, false, text, failure);
    if (UserDataManager::ReadSaveText(path, true, text, failure)) return true;
    if (leaf == UserDataManager::kSecureFileLeaf) return false;
    std::string why = failure, clear, splitWhy;
    std::vector<UserData::RawEntry> entries;
    if (UserDataManager::ReadSaveText(path, false, clear, failure) && !clear.empty() &&
        UserData::SplitEntries(clear, entries, &splitWhy)) {
        text = std::move(clear);
        return true;
    }
    failure = "not an encrypted save (" + why + ") and not a clear one either";
    return false;
}

// A stand-in for a game record kind this tool was built without: it checks the value's shape
// (a JSON object, or an array of JSON texts of objects) and keeps the text as it is.
void RegisterShapeKind(const std::string& typeName, bool isCollection, bool nonArrayIsDamage) {
    if (RecordKinds::FindByTypeName(typeName) != nullptr) return;
    RecordKind k;
    k.typeName = typeName;
    k.cppType = RecordKinds::TypeTag<RecordKind>();
    k.read = [=](const std::string& text, int) {
        RecordKind::ReadResult r;
        auto isObject = [](const std::string& t) { return Utility_JSON::ParseOrDiscarded(t).is_object(); };
        if (!isCollection) {
            if (isObject(text)) r.object = std::make_shared<std::string>(text);
            else RecordKinds::WarnRecordUnreadable(typeName, text);
            return r;
        }
        std::vector<std::string> elements;
        r.damage = RecordKinds::ReadArrayElements(typeName, text, nonArrayIsDamage, elements);
        if (!r.damage.empty()) return r;
        for (const auto& e : elements)
            if (!isObject(e)) RecordKinds::WarnRecordUnreadable(typeName, e);
        r.object = std::make_shared<std::string>(text);
        return r;
    };
    k.write = [](const void* object) { return *static_cast<const std::string*>(object); };
    RecordKinds::Register(std::move(k));
}

void RegisterShapeKinds() {
    RegisterShapeKind(RecordKinds::kDaysPlayedTypeName, false, false);
    RegisterShapeKind(RecordKinds::kReplicatorListTypeName, true, false);
    RegisterShapeKind(RecordKinds::kCardDictionaryTypeName, true, true);
    RegisterShapeKind(RecordKinds::kMissionDictionaryTypeName, true, true);
    RegisterShapeKind(RecordKinds::kCardPackListTypeName, true, true);
}

// Deeper than this a record is shown as the warnings quote it: a damaged save may nest a value
// far deeper than the stack allows to walk (and no record of ours is more than a few deep).
constexpr int kMaxShownDepth = 64;

bool TooDeepToShow(const Json& j, int depth) { return Utility_JSON::NestedDeeperThan(j, kMaxShownDepth - depth); }

// Texts inside a record that are JSON objects or arrays themselves (time ranges, ...), expanded.
// `depth` is how deep j sits in what is shown.
void ExpandNested(Json& j, int depth) {
    if (j.is_string()) {
        const std::string& t = j.get_ref<const std::string&>();
        size_t first = t.find_first_not_of(" \t\r\n");
        if (first == std::string::npos || (t[first] != '{' && t[first] != '[')) return;
        Json inner = Utility_JSON::ParseOrDiscarded(t);
        if (inner.is_discarded() || !inner.is_structured()) return;
        if (TooDeepToShow(inner, depth)) {
            j = Utility_JSON::QuoteForWarning(inner);
            return;
        }
        ExpandNested(inner, depth);
        j = std::move(inner);
    } else if (j.is_structured()) {
        for (auto& e : j) ExpandNested(e, depth + 1);
    }
}

// A record's JSON text as JSON, or the text itself when it is not JSON.
Json Expanded(const std::string& text, int depth) {
    Json j = Utility_JSON::ParseOrDiscarded(text);
    if (j.is_discarded()) return Json(text);
    if (TooDeepToShow(j, depth)) return Utility_JSON::QuoteForWarning(j);
    ExpandNested(j, depth);
    return j;
}

Json DumpValue(const UserData& reader, const UserData::RawEntry& e) {
    const std::string& t = e.typeName;
    if (t == UserData::kTypeString) return e.valueText;
    if (t == UserData::kTypeInt32 || t == UserData::kTypeInt64 || t == UserData::kTypeBoolean ||
        t == UserData::kTypeSingle || t == UserData::kTypeTimeSpan) {
        auto v = reader.GetTypeValue(t, e.valueText);
        if (!v) return e.valueText;
        if (auto* i = std::get_if<int32_t>(&*v)) return *i;
        if (auto* l = std::get_if<int64_t>(&*v)) return *l;
        if (auto* b = std::get_if<bool>(&*v)) return *b;
        if (auto* f = std::get_if<float>(&*v)) return *f;
        if (auto* d = std::get_if<TimeSpan>(&*v)) return d->TotalMinutes();
    }
    if (t == RecordKinds::kDaysPlayedTypeName) return Expanded(e.valueText, 0);
    Json arr = Utility_JSON::ParseOrDiscarded(e.valueText);
    if (arr.is_array()) {
        Json out = Json::array();
        for (const auto& el : arr) {
            if (el.is_string()) out.push_back(Expanded(el.get<std::string>(), 1));
            else out.push_back(TooDeepToShow(el, 1) ? Json(Utility_JSON::QuoteForWarning(el)) : el);
        }
        return out;
    }
    return e.valueText;
}

} // namespace

void AddSaveCommands(CLI::App& app) {
    auto* save = app.add_subcommand("save", "Read, write and check save files (the save key: KORVANE_SAVE_KEY)");
    save->require_subcommand(1);
    auto file = std::make_shared<std::string>();

    auto* decrypt = save->add_subcommand("decrypt", "Print an encrypted save's plain text form");
    decrypt->add_option("FILE", *file, "The encrypted save file")->required();
    decrypt->callback([file] {
        LogToStderr();
        std::string text, why;
        if (!UserDataManager::ReadSaveText(*file, true, text, why)) return (void)Fail("decrypt", why);
        std::cout << text;
    });

    auto* encrypt = save->add_subcommand("encrypt", "Encrypt a plain text form from stdin to stdout");
    encrypt->callback([] {
        LogToStderr();
        std::string plain((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        std::string why;
        auto cipher = Utility_Crypto_Encryptor::StaticEncrypt(plain, &why);
        if (!cipher) return (void)Fail("encrypt", why);
        std::cout << *cipher;
    });

    auto* dump = save->add_subcommand("dump", "Print a save (encrypted or clear) as one JSON object");
    dump->add_option("FILE", *file, "The save file")->required();
    dump->callback([file] {
        LogToStderr();
        std::string text, why;
        if (!ReadAnySave(*file, text, why)) return (void)Fail("dump", why);
        std::vector<UserData::RawEntry> entries;
        if (!UserData::SplitEntries(text, entries, &why)) return (void)Fail("dump", why);
        UserData reader;
        Json out = Json::object();
        for (const auto& e : entries) {
            Json one = Json::object();
            one["kind"] = e.typeName;
            one["value"] = DumpValue(reader, e);
            out[e.key] = std::move(one);
        }
        std::cout << out.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    });

    auto* check = save->add_subcommand("check", "Load a save (encrypted or clear) as the game does; exit 0 when clean");
    check->add_option("FILE", *file, "The save file")->required();
    check->callback([file] {
        LogToStderr();
        CardRecordKinds::Register();
        RulesRecordKinds::Register();
        RegisterShapeKinds();
        std::string text, why;
        if (!ReadAnySave(*file, text, why)) return (void)Fail("check", why);
        UserData store;
        LogCapture log;
        if (!store.StandUpUserData(text, &why)) return (void)Fail("check", why);
        // The game would load this, but without what it warned about (a record left out,
        // a kind it does not know): not a clean load.
        auto warnings = log.warnings();
        if (!warnings.empty())
            return (void)Fail("check", "loads with " + std::to_string(warnings.size()) + " warning(s), the first: " +
                                           warnings.front());
        std::cout << "save check of " << *file << ": " << store.size() << " keys, format version "
                  << store.GetInt(UserData::kSaveVersionKey, 0) << "\n";
        SetExitCode(0);
    });
}

} // namespace korvane::tool

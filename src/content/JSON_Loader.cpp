/*
 * Turns the manifest's file lists into filled catalogues. Load reads the manifest and the listed
 * files into memory, gathers file-level problems as it goes, then hands the texts to
 * RunLoadSequence, which initialises the catalogues and feeds them in dependency order. A
 * process-wide flag makes later loads return at once, whichever directory they were given, until
 * ResetAllCatalogues clears it.
 */
#include "content/JSON_Loader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/CardDB.h"
#include "content/MissionDB.h"
#include "content/NameDB.h"
#include "core/FileText.h"
#include "core/Paths.h"
#include "core/Utility_Assert.h"
#include "core/Utility_JSON.h"

namespace korvane {

bool JSON_Loader::_loadedThisRun = false;
std::function<void()> JSON_Loader::initReplicators;

namespace {


} // namespace

JSON_Loader::JSON_Loader(std::string contentDir)
    : _contentDir(contentDir.empty() ? Paths::ContentDir() : std::move(contentDir)) {}

// Gives up only when the file can't be read or its root isn't an object. Otherwise a manifest
// comes back even if problems were added: a missing list stays empty, and a bad entry is dropped
// while its neighbours are kept. For example, "cards": ["a.json", "", 3] yields one file and two
// problems.
std::optional<JSON_Loader::Manifest> JSON_Loader::ReadManifest(const std::string& contentDir,
                                                               std::vector<std::string>& problems) {
    std::string path = contentDir + "/" + kManifestFileName;
    auto text = ReadFileText(path);
    if (!text) {
        problems.push_back("content manifest not found : " + path);
        return std::nullopt;
    }
    Json root = Utility_JSON::ParseOrDiscarded(*text);
    if (!root.is_object()) {
        problems.push_back("content manifest is not a JSON object : " + path);
        return std::nullopt;
    }
    Manifest m;
    auto list = [&](const char* key, std::vector<std::string>& out) {
        auto it = root.find(key);
        if (it == root.end() || !it->is_array()) {
            problems.push_back("content manifest has no list \"" + std::string(key) + "\" : " + path);
            return;
        }
        for (const Json& e : *it) {
            if (e.is_string() && !e.get_ref<const std::string&>().empty())
                out.push_back(e.get<std::string>());
            else
                problems.push_back("content manifest list \"" + std::string(key) + "\" holds a non-file entry : " +
                                   Utility_JSON::QuoteForWarning(e));
        }
    };
    list("names", m.json_Names);
    list("cards", m.json_Cards);
    list("packs", m.json_Packs);
    list("missions", m.json_Missions);
    return m;
}

// Neither checks nor sets _loadedThisRun, so a direct call runs the sequence each time; the
// once-per-run rule lives in Load.
void JSON_Loader::RunLoadSequence(const Texts& texts, const ReadingHook& reading) {
    NameDB::InitDB();
    CardDB::InitDB();
    MissionDB::InitDB();
    if (initReplicators) initReplicators();

    auto enter = [&](const std::string& file) {
        // The hook is optional, and calling an empty std::function would throw.
        if (reading) reading(file);
    };
    for (const auto& f : texts.names) {
        enter(f.name);
        NameDB::Add_JSON_To_NameDB_AsNames(f.text);
    }
    for (const auto& f : texts.cards) {
        enter(f.name);
        CardDB::Add_JSON_To_CardDB_AsCards(f.text);
    }
    // Comes after the last card file and before the first pack file, so the card catalogue hears
    // that the base cards are complete before recipes arrive.
    CardDB::NotifyBaseCardsLoaded();
    for (const auto& f : texts.packs) {
        enter(f.name);
        CardDB::Add_JSON_To_CardDB_AsPacks(f.text);
    }
    // Pack recipes must be complete before missions name them.
    enter(std::string());
    CardDB::Add_JSON_Packs_To_CardDB_Finalize();
    for (const auto& f : texts.missions) {
        enter(f.name);
        MissionDB::Add_JSON_To_MissionDB(f.text);
    }
    // Clears the current file name, so that a warning raised after the sequence isn't blamed on
    // the last mission file.
    enter(std::string());
}

JSON_Loader::LoadReport JSON_Loader::Load(const ReadingHook& reading) {
    LoadReport report;
    // Returning here still reports loaded, but leaves this loader's _manifest as it was: empty,
    // unless this same object did the earlier load.
    if (_loadedThisRun) {
        report.loaded = true;
        return report;
    }
    _manifest = ReadManifest(_contentDir, report.problems);
    Texts texts;
    if (_manifest) {
        auto readAll = [&](const std::vector<std::string>& files, std::vector<Texts::File>& out) {
            for (const std::string& file : files) {
                std::string path = _contentDir + "/" + file;
                auto text = ReadFileText(path);
                if (!text) {
                    // An unreadable file is left out and the rest keep their order; one bad name
                    // doesn't stop the load.
                    report.problems.push_back("content file not found : " + path);
                    continue;
                }
                // Invalid JSON is only reported here. The text is still passed on, so its
                // catalogue reader receives it too.
                if (!Json::accept(*text))
                    report.problems.push_back("content file is not valid JSON : " + path);
                out.push_back({file, std::move(*text)});
            }
        };
        readAll(_manifest->json_Names, texts.names);
        readAll(_manifest->json_Cards, texts.cards);
        readAll(_manifest->json_Packs, texts.packs);
        readAll(_manifest->json_Missions, texts.missions);
    }
    for (const std::string& p : report.problems) Utility::DebugWarning(p);
    // The catalogues are set up even without files, so that the game can go on.
    RunLoadSequence(texts, reading);
    _loadedThisRun = true;
    report.loaded = true;
    return report;
}

bool JSON_Loader::OnVerify() const {
    const Manifest* m = _manifest ? &*_manifest : nullptr;
    bool ok = true;
    // ok stands last in each line so that the check before it runs even after an earlier failure;
    // putting it first would short-circuit and hide further missing lists. Without a manifest all
    // four checks get a null pointer.
    ok = Utility_Assert::NotNullOrMissing(m ? &m->json_Cards : nullptr, "KorvaneCards_CardDB_JSON json_Cards") && ok;
    ok = Utility_Assert::NotNullOrMissing(m ? &m->json_Packs : nullptr, "KorvaneCards_CardDB_JSON json_Packs") && ok;
    ok = Utility_Assert::NotNullOrMissing(m ? &m->json_Names : nullptr, "KorvaneCards_CardDB_JSON json_Names") && ok;
    ok = Utility_Assert::NotNullOrMissing(m ? &m->json_Missions : nullptr, "KorvaneCards_CardDB_JSON json_Missions") &&
         ok;
    return ok;
}

// Clearing the flag along with the catalogues is what lets the next Load run; initReplicators
// stays connected.
void JSON_Loader::ResetAllCatalogues() {
    CardDB::ResetCatalogue();
    MissionDB::ResetCatalogue();
    NameDB::ResetCatalogue();
    _loadedThisRun = false;
}

} // namespace korvane

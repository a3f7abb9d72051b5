#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// Fills the catalogues from the content files, once per run, in the fixed order:
// names, cards, pack recipes (then finalised), missions. The files are listed, in load
// order, in the content directory's manifest.json:
//   {"names": [...], "cards": [...], "packs": [...], "missions": [...]}
// with file names relative to the content directory.
class JSON_Loader {
public:
    static constexpr const char* kManifestFileName = "manifest.json";

    struct Manifest {
        std::vector<std::string> json_Names;
        std::vector<std::string> json_Cards;
        std::vector<std::string> json_Packs;
        std::vector<std::string> json_Missions;
    };

    // What went wrong with the files themselves (the catalogues warn about their entries).
    struct LoadReport {
        bool loaded = false;  // the sequence ran
        std::vector<std::string> problems;
    };

    // Reads and checks the manifest; problems are appended, nothing is when it is fine.
    static std::optional<Manifest> ReadManifest(const std::string& contentDir, std::vector<std::string>& problems);

    // The content directory defaults to Paths::ContentDir().
    explicit JSON_Loader(std::string contentDir = std::string());

    // Told the name of each content file (as the manifest lists it) just before the file is
    // read, and an empty name before the pack recipes are finalised, so that a caller can tell
    // which file a warning came from.
    using ReadingHook = std::function<void(const std::string& file)>;

    // Runs the load sequence unless it has already run in this process.
    LoadReport Load(const ReadingHook& reading = {});
    // Checks that the four lists are given (the editor's old check, kept for the tool).
    bool OnVerify() const;

    static bool loadedThisRun() { return _loadedThisRun; }

    // The sequence itself, on file texts already read (each list in load order).
    struct Texts {
        struct File {
            std::string name;
            std::string text;
        };
        std::vector<File> names, cards, packs, missions;
    };
    static void RunLoadSequence(const Texts& texts, const ReadingHook& reading = {});

    // The replicators are set up right after the catalogues; the replicator table connects
    // its InitDB here (src/rules).
    static std::function<void()> initReplicators;

    // Empties every catalogue and allows another load (tests, tools).
    static void ResetAllCatalogues();

    const std::optional<Manifest>& manifest() const { return _manifest; }
    const std::string& contentDir() const { return _contentDir; }

private:
    std::string _contentDir;
    std::optional<Manifest> _manifest;
    static bool _loadedThisRun;
};

} // namespace korvane

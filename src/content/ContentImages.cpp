/*
 * Answers whether an image name exists by walking the art folder once and keeping the found names
 * in a set shared by the whole process. The first lookup after a refresh, or after the resolved
 * folder changes, does the walk; later ones only search the set, so art added in between stays
 * unseen until Refresh.
 */
#include "content/ContentImages.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "core/Paths.h"

namespace korvane {

namespace fs = std::filesystem;

namespace {
struct ImageIndex {
    std::string overrideDir;
    std::string indexedDir;
    bool built = false;
    std::set<std::string> names;
};
ImageIndex& Index() {
    static ImageIndex index;
    return index;
}
} // namespace

std::string ContentImages::ArtDir() {
    if (!Index().overrideDir.empty()) return Index().overrideDir;
    return Paths::AssetsDir() + "/art";
}

void ContentImages::SetArtDir(const std::string& dir) {
    Index().overrideDir = dir;
    Refresh();
}

void ContentImages::Refresh() {
    Index().built = false;
    Index().names.clear();
}

bool ContentImages::Exists(const std::string& name) {
    if (name.empty()) return false;
    ImageIndex& index = Index();
    std::string dir = ArtDir();
    if (!index.built || index.indexedDir != dir) {
        index.names.clear();
        index.indexedDir = dir;
        index.built = true;
        std::error_code ec;
        // A missing or unreadable folder sets ec, which ends the walk without throwing; the index
        // still counts as built, so the next lookup doesn't retry.
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const fs::path& p = it->path();
            index.names.insert(p.filename().string());
            std::string ext = p.extension().string();
            // "fox.svg" is found as "fox.svg" and as "fox", but "fox.txt" only under its full
            // name.
            if (ext == ".svg" || ext == ".png") index.names.insert(p.stem().string());
        }
    }
    return index.names.count(name) > 0;
}

} // namespace korvane

/*
 * Fills the content catalogues through a loader local to Awake; only its problem list is kept
 * here.
 */
#include "shell/ContentLoader.h"

#include "content/JSON_Loader.h"
#include "core/Utility.h"

namespace korvane {

void ContentLoader::Awake() {
    JSON_Loader loader;
    auto report = loader.Load();
    _problems = report.problems;
    for (const auto& p : _problems) Utility::DebugWarning("JSON_Loader", "content : " + p);
}

} // namespace korvane

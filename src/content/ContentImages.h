#pragma once
#include <string>

namespace korvane {

// The model side's view of the art: which image names exist. An image named N is a file
// N.svg (or N.png) anywhere under the art folder, or a file named N itself.
class ContentImages {
public:
    // Default: the assets' "art" folder.
    static std::string ArtDir();
    static void SetArtDir(const std::string& dir);
    static bool Exists(const std::string& name);
    // Forgets the remembered file list (after art has changed, or between tests).
    static void Refresh();
};

} // namespace korvane

#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

namespace korvane {

// The content loader in its scene: when it is created it fills the catalogues from the
// content files (once per run), so that they are full before the game manager's first frame.
// What was wrong with the files is warned about and kept for whoever asks.
class ContentLoader : public Component {
public:
    void Awake() override;
    std::string TypeName() const override { return "JSON_Loader"; }

    const std::vector<std::string>& problems() const { return _problems; }

private:
    std::vector<std::string> _problems;
};

} // namespace korvane

#pragma once
#include <functional>
#include <string>

namespace korvane {

// What tools outside the screens (the script driver, tests) may ask of the interface that
// no single manager answers: the hub sets the active tab's name while it runs.
struct UiProbes {
    static std::function<std::string()>& ActiveTabName() {
        static std::function<std::string()> probe;
        return probe;
    }
};

} // namespace korvane

#pragma once
#include <map>
#include <string>

#include "core/Utility.h"
#include "platform/Component.h"

namespace korvane {

class Label;

// A size class of labels: 0 is no class, 1000 the test class; other numbers are set per
// label where the interface is laid out.
enum class FontFitterSize : int { INVALID = 0, TEST = 1000 };

// Keeps, per font and size class, the largest automatic font size that the class's
// reference label settled on. Its own panel holds the reference labels, kept invisible.
class FontFitterManager : public Component {
public:
    static Utility::ConditionalDebug DEBUG_FONT_FITTER;
    static std::map<std::string, std::map<FontFitterSize, float>> maxSizeDict;

    static void RegisterSetting(const std::string& fontAsset, FontFitterSize fontFitterSize, float newSetting);
    static bool GetSetting(const std::string& fontAsset, FontFitterSize fontFitterSize, float& settingValue);

    void Start() override;
    std::string TypeName() const override { return "FontFitterManager"; }
};

// On a reference label: waits until its automatic size holds steady, then registers it.
class FontFitterSetter : public Component {
public:
    FontFitterSize fontFitterSize = FontFitterSize::INVALID;
    float previousReading = 0.0f;
    void Start() override;
    std::string TypeName() const override { return "FontFitterSetter"; }

private:
    Sequence Measure();
};

// On a label of a class: caps its automatic size at the class's registered size.
class FontFitter : public Component {
public:
    FontFitterSize fontFitterSize = FontFitterSize::INVALID;
    void Start() override;
    std::string TypeName() const override { return "FontFitter"; }
};

} // namespace korvane

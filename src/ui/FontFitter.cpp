/*
 * Shares a settled automatic font size between labels. FontFitterSetter reads its label once a
 * frame until the size repeats and stores it in a static map by font and size class; FontFitter
 * reads that map once, in its own Start. A FontFitter that starts before the entry exists keeps
 * its own maximum, as it does not ask again.
 */
#include "ui/FontFitter.h"

#include <cstdio>

#include "platform/CanvasGroup.h"
#include "platform/Label.h"
#include "platform/Node.h"

namespace korvane {

Utility::ConditionalDebug FontFitterManager::DEBUG_FONT_FITTER{false, "FontFitter"};
std::map<std::string, std::map<FontFitterSize, float>> FontFitterManager::maxSizeDict;

namespace {
std::string ValueText(float v) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%g", double(v));
    return std::string(buf, size_t(n));
}
} // namespace

void FontFitterManager::RegisterSetting(const std::string& fontAsset, FontFitterSize size, float newSetting) {
    Utility::ConditionalDebugLog(DEBUG_FONT_FITTER, "New Value for " + fontAsset + " - " +
                                                        std::to_string(static_cast<int>(size)) + " : " +
                                                        ValueText(newSetting));
    // The latest registration for a font and class wins, even when it is smaller.
    maxSizeDict[fontAsset][size] = newSetting;
}

bool FontFitterManager::GetSetting(const std::string& fontAsset, FontFitterSize size, float& settingValue) {
    // Every false return leaves 1.0 here, so callers must check the result before using it as a
    // size.
    settingValue = 1.0f;
    if (fontAsset.empty() || size == FontFitterSize::INVALID) return false;
    auto font = maxSizeDict.find(fontAsset);
    if (font == maxSizeDict.end()) return false;
    auto entry = font->second.find(size);
    if (entry == font->second.end()) return false;
    settingValue = entry->second;
    return true;
}

void FontFitterManager::Start() {
    auto* group = node()->GetComponent<CanvasGroup>();
    if (group == nullptr) group = node()->AddComponent<CanvasGroup>();
    // Hidden by opacity with the node left active, so the reference labels can go on measuring.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
}

void FontFitterSetter::Start() { StartSequence(Measure()); }

Sequence FontFitterSetter::Measure() {
    // Starting at 0 with a floor of 0.5 keeps an unsized label from matching: readings 0, 30, 24,
    // 24 register 24 on the fourth pass.
    previousReading = 0.0f;
    for (;;) {
        Label* label = node()->GetComponent<Label>();
        if (label == nullptr) co_return;
        label->Refresh();
        float reading = label->fontSize();
        // Two frames alike: the automatic size has settled.
        if (reading == previousReading && reading > 0.5f) {
            FontFitterManager::RegisterSetting(label->font(), fontFitterSize, reading);
            co_return;
        }
        previousReading = reading;
        co_await NextFrame{};
    }
}

void FontFitter::Start() {
    Label* label = node()->GetComponent<Label>();
    if (label == nullptr) return;
    float value = 1.0f;
    if (FontFitterManager::GetSetting(label->font(), fontFitterSize, value)) label->SetFontSizeMax(value);
}

} // namespace korvane

/*
 * Maps each text class to its font sizes, colour and weight, which Kit::Text applies to the labels
 * it makes. The functions are pure lookups without state.
 */
#include "ui/kit/Theme.h"

namespace korvane {

float Theme::FontSize(TextClass cls) {
    switch (cls) {
    case TextClass::eDisplay: return 88.0f;
    case TextClass::eTitle: return 44.0f;
    case TextClass::eHeader: return 36.0f;
    case TextClass::eSubheader: return 30.0f;
    case TextClass::eBody: return 28.0f;
    case TextClass::eCaption: return 24.0f;
    case TextClass::eSmall: return 20.0f;
    case TextClass::eButton: return 32.0f;
    case TextClass::eNumber: return 40.0f;
    }
    return 28.0f;
}

// Follows FontSize, so changing a class's size moves both ends: eSmall runs from 12 to 20.
float Theme::MinFontSize(TextClass cls) { return FontSize(cls) * 0.6f; }

Color Theme::TextColor(TextClass cls) {
    switch (cls) {
    case TextClass::eDisplay:
    case TextClass::eTitle:
    case TextClass::eButton:
    case TextClass::eNumber: return kBone;
    case TextClass::eHeader:
    case TextClass::eSubheader: return kBrass;
    case TextClass::eCaption:
    case TextClass::eSmall: return kMuted;
    case TextClass::eBody: return kText;
    }
    return kText;
}

// Unlike the other switches, this one has a default, so a new class is silently not bold until it
// is listed here.
bool Theme::Bold(TextClass cls) {
    switch (cls) {
    case TextClass::eDisplay:
    case TextClass::eTitle:
    case TextClass::eHeader:
    case TextClass::eSubheader:
    case TextClass::eButton:
    case TextClass::eNumber: return true;
    default: return false;
    }
}

} // namespace korvane

#pragma once
#include "platform/Geometry.h"

namespace korvane {

// The size classes of the game's text, one type scale for every screen. Each class is also a
// font-fitter class (its number), so labels of one class settle on one size.
enum class TextClass : int {
    eDisplay = 1,   // the game's name, outcome banners ("SURVIVED")
    eTitle = 2,     // a screen's header
    eHeader = 3,    // a section inside a screen
    eSubheader = 4, // names on plaques, list titles
    eBody = 5,      // paragraphs and descriptions
    eCaption = 6,   // labels beside numbers, tips
    eSmall = 7,     // fine print, card ranks
    eButton = 8,    // button captions
    eNumber = 9,    // counters and timers
};

// The look of the whole game: the dusk palette of the art, the type scale and the spacing.
struct Theme {
    // Palette.
    static constexpr Color kInk = Color::Rgb(0x10141d);
    static constexpr Color kNight = Color::Rgb(0x1b2130);
    static constexpr Color kSlate = Color::Rgb(0x2a3146);
    static constexpr Color kDusk = Color::Rgb(0x5a3b3a);
    static constexpr Color kEmber = Color::Rgb(0xe8743b);
    static constexpr Color kBrass = Color::Rgb(0xc9a86a);
    static constexpr Color kBone = Color::Rgb(0xf0e6d2);
    static constexpr Color kText = Color::Rgb(0xe9e4da);
    static constexpr Color kMuted = Color::Rgb(0x9aa0ad);
    static constexpr Color kDanger = Color::Rgb(0xe0604c);
    static constexpr Color kGood = Color::Rgb(0x8fd19e);
    static constexpr Color kDim = Color{0, 0, 0, 170};  // behind a modal screen

    // Suit accents, as on the card art (Melee, Tank, Support, Ranged).
    static constexpr Color kSuitMelee = Color::Rgb(0xf07a3a);
    static constexpr Color kSuitTank = Color::Rgb(0x8fb8e8);
    static constexpr Color kSuitSupport = Color::Rgb(0x6fe0a8);
    static constexpr Color kSuitRanged = Color::Rgb(0xffc84a);

    // Spacing in logical pixels (the screen is 720 by 1280).
    static constexpr float kGap = 16.0f;       // between items of a group
    static constexpr float kPad = 28.0f;       // inside a panel
    static constexpr float kMargin = 24.0f;    // from the screen's edge to a full panel
    static constexpr float kButtonHeight = 96.0f;
    static constexpr float kHeaderHeight = 104.0f;

    // The largest size of a class (labels size themselves down to fit, never above it).
    static float FontSize(TextClass cls);
    // The smallest size a label of the class may shrink to.
    static float MinFontSize(TextClass cls);
    static Color TextColor(TextClass cls);
    // Whether the class is set in bold.
    static bool Bold(TextClass cls);
};

} // namespace korvane

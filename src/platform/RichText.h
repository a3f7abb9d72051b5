#pragma once
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace korvane {

// The markup our labels understand: <b>...</b>, <color=#rrggbb>...</color> (or #rrggbbaa),
// <size=N>...</size>, and <noparse>...</noparse> around text shown exactly as written.
// Anything else in angle brackets is shown as written.
struct RichTextRun {
    std::string text;  // UTF-8, no markup
    bool bold = false;
    bool hasColor = false;
    Color color;
    float sizeScale = 1.0f;   // <size=N> relative to the label's size: N / label size
    int absoluteSize = 0;     // N, or 0 for the label's size
};

class RichText {
public:
    static std::vector<RichTextRun> Parse(const std::string& markup);
    // Visible characters (UTF-8 code points, markup excluded).
    static int VisibleLength(const std::string& markup);
    static int CodePoints(const std::string& utf8);
    // The first `n` code points of a UTF-8 text.
    static std::string FirstCodePoints(const std::string& utf8, int n);
    // Text a player typed (a name), made safe to put inside markup: it shows exactly as typed.
    //   label->SetText("Welcome, <b>" + RichText::Escape(name) + "</b>");
    static std::string Escape(const std::string& plain);
    // The text as a single run without markup (a label in plain-text mode).
    static std::vector<RichTextRun> Plain(const std::string& text);
};

} // namespace korvane

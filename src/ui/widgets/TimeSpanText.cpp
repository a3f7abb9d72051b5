/*
 * Joins the units above 0, from days down to seconds.
 */
#include "ui/widgets/TimeSpanText.h"

namespace korvane {

std::string TimeSpanText::Short(TimeSpan t) {
    std::string s;
    if (t.Days() > 0) s += std::to_string(t.Days()) + "d ";
    if (t.Hours() > 0) s += std::to_string(t.Hours()) + "h ";
    if (t.Minutes() > 0) s += std::to_string(t.Minutes()) + "m ";
    // Nothing written earlier means s is empty, so a span of zero gives an empty string.
    if (t.Seconds() > 0) s += std::to_string(t.Seconds()) + "s";
    else if (s.size() >= 2) s += "00s";
    return s;
}

} // namespace korvane

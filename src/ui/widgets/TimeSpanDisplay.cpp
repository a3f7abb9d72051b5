/*
 * Splits a duration into digits and writes them to lists of labels, one list per unit. The number
 * of labels present in each list is handed to TimeSpanDisplayDigits, so the labels decide the
 * format. ShownText reads the same labels back, and Build makes a ready row with two digits each
 * for hours, minutes and seconds.
 */
#include "ui/widgets/TimeSpanDisplay.h"

#include "core/Utility_Timers.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "ui/kit/Kit.h"

namespace korvane {

namespace {
int Present(const std::vector<Ref<Label>>& list) {
    int n = 0;
    for (const auto& l : list)
        if (l) ++n;
    return n;
}
// Stops at the shorter of the two lists, so a surplus label keeps the text it had.
void Show(const std::vector<Ref<Label>>& labels, const std::vector<std::string>& digits) {
    for (size_t i = 0; i < labels.size() && i < digits.size(); ++i)
        if (Label* l = labels[i].get()) l->SetText(digits[i]);
}
// Walks from the last label to the first because the units digit comes first: labels "5", "0" read
// "05".
std::string Read(const std::vector<Ref<Label>>& labels) {
    std::string s;
    for (size_t i = labels.size(); i-- > 0;)
        if (Label* l = labels[i].get()) s += l->text();
    return s;
}
} // namespace

void TimeSpanDisplay::UpdateText(TimeSpan t) {
    TimeSpanDigits digits = TimeSpanDisplayDigits(t, Present(secondText), Present(minuteText), Present(hourText),
                                                  Present(dayText), Present(secondText) > 0);
    Show(secondText, digits.seconds);
    Show(minuteText, digits.minutes);
    Show(hourText, digits.hours);
    Show(dayText, digits.days);
}

std::string TimeSpanDisplay::ShownText() const {
    std::string out;
    for (const auto* list : {&dayText, &hourText, &minuteText, &secondText}) {
        // A unit without labels is left out together with its colon.
        if (Present(*list) == 0) continue;
        if (!out.empty()) out += ":";
        out += Read(*list);
    }
    return out;
}

TimeSpanDisplay* TimeSpanDisplay::Build(Node* parent, const std::string& name, TextClass cls) {
    Node* row = parent->CreateChild(name);
    row->Stretch();
    auto* layout = row->AddComponent<HorizontalLayout>();
    layout->centerRow = true;
    layout->controlChildHeight = true;
    auto* display = row->AddComponent<TimeSpanDisplay>();
    // Digit cells share one width whatever they show, so a changing digit does not shift the row.
    const float digitWidth = Theme::FontSize(cls) * 0.66f;
    auto digit = [&](const std::string& n) {
        Label* l = Kit::Text(row, n, cls, "0");
        l->node()->SetAnchors({0, 0}, {0, 0});
        l->node()->size = {digitWidth, 0};
        return l;
    };
    auto colon = [&](const std::string& n) {
        Label* l = Kit::Text(row, n, cls, ":");
        l->node()->SetAnchors({0, 0}, {0, 0});
        l->node()->size = {digitWidth * 0.5f, 0};
        display->_separators.push_back(l);
    };
    // Built left to right; each list holds its units digit first.
    Label* h1 = digit("Hours1");
    Label* h0 = digit("Hours0");
    colon("Colon1");
    Label* m1 = digit("Minutes1");
    Label* m0 = digit("Minutes0");
    colon("Colon2");
    Label* s1 = digit("Seconds1");
    Label* s0 = digit("Seconds0");
    // dayText stays empty in a built row, so ShownText gives no day part.
    display->hourText = {h0, h1};
    display->minuteText = {m0, m1};
    display->secondText = {s0, s1};
    return display;
}

} // namespace korvane

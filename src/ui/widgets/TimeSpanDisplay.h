#pragma once
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "platform/Component.h"
#include "ui/kit/Theme.h"

namespace korvane {

class Label;

// A duration shown on rows of one-digit labels (a countdown): in each list the first label
// shows the units digit, the second the tens. A list that is missing folds its unit into the
// next larger one shown (no day labels: hours count past 24).
class TimeSpanDisplay : public Component {
public:
    std::vector<Ref<Label>> secondText, minuteText, hourText, dayText;

    void UpdateText(TimeSpan timeSpan);
    // The text the labels show, most significant first ("01:05:09"), for tests and tools.
    std::string ShownText() const;

    // A countdown "HH:MM:SS" of digit labels of a text class under `parent`, named `name`.
    static TimeSpanDisplay* Build(Node* parent, const std::string& name, TextClass cls = TextClass::eNumber);

    std::string TypeName() const override { return "TimeSpanDisplay"; }

private:
    std::vector<Ref<Label>> _separators;
};

} // namespace korvane

#pragma once
#include "platform/Event.h"
#include "platform/InputField.h"

namespace korvane {

// The name entry's text field: the input field with its keys, and Return (or the keypad's
// Enter) confirming the entry, as the phone keyboard's Done key does.
class NameEntryField : public InputField {
public:
    Event<> onSubmit;
    Event<bool> onFocus;  // true: the field has the keyboard

    void OnKey(int keycode) override;
    void OnFocusChanged(bool focused) override;
    std::string TypeName() const override { return "NameEntryField"; }
};

} // namespace korvane

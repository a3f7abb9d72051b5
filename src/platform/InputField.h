#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"

namespace korvane {

class Label;

// A one-line text field: a tap focuses it, typed text goes into it up to the character
// limit, Backspace removes the last character, Return ends the edit. It shows its text (or
// the placeholder while empty) through a child label.
class InputField : public Component {
public:
    Ref<Label> textLabel;
    Ref<Label> placeholder;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    void SetText(const std::string& text);
    bool isFocused() const { return _focused; }

    bool IsPointerTarget() const override { return true; }
    bool HandlesPointer() const override { return true; }
    bool IsWidgetInteractable() const override { return interactable; }
    bool AcceptsFocus() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(int keycode) override;
    void OnFocusChanged(bool focused) override;
    void Update(float dt) override;
    std::string TypeName() const override { return "InputField"; }

private:
    void Show();
    std::string _text;
    bool _focused = false;
    float _caretTime = 0.0f;
};

} // namespace korvane

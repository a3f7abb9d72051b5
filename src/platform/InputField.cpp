/*
 * Keeps the typed text and shows it through a label and a placeholder. Typing and Backspace both
 * go through SetText, which applies the limit, redraws and reports a change. A click only asks for
 * focus; the focus callback starts the caret, and losing focus reports the end of the edit.
 */
#include "platform/InputField.h"

#include <SDL_keycode.h>

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/RichText.h"

namespace korvane {

void InputField::SetText(const std::string& text) {
    std::string t = text;
    if (characterLimit > 0 && RichText::CodePoints(t) > characterLimit) t = RichText::FirstCodePoints(t, characterLimit);
    // Compared after the cut: with a limit of 3, typing "d" after "abc" gives "abc" again and
    // reports nothing.
    if (t == _text) {
        Show();
        return;
    }
    _text = t;
    _caretTime = 0.0f;  // the caret shows while the text changes
    Show();
    onValueChanged.Invoke(_text);
}

void InputField::Show() {
    // Typed text is shown as typed: markup characters are not interpreted.
    if (textLabel) {
        textLabel->SetPlainText(true);
        textLabel->SetText(_text + (_focused && _caretTime < 0.5f ? "|" : ""));
    }
    if (placeholder && placeholder->node()) placeholder->node()->SetActive(_text.empty() && !_focused);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (!interactable || !CanvasGroup::EffectiveInteractable(node())) return;
    if (Engine* e = engine()) e->input().SetFocus(this);
}

void InputField::OnFocusChanged(bool focused) {
    bool was = _focused;
    _focused = focused;
    _caretTime = 0;
    Show();
    if (was && !focused) onEndEdit.Invoke(_text);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!interactable) return;
    std::string add;
    // Drops control bytes. The cast matters where char is signed: bytes of multi-byte characters
    // would be negative and get dropped too.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) add += c;
    if (add.empty()) return;
    SetText(_text + add);
}

void InputField::OnKey(int key) {
    if (key == SDLK_BACKSPACE) {
        if (_text.empty()) return;
        // Remove one whole UTF-8 character.
        size_t i = _text.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80) --i;
        // For "aé" (3 bytes) the loop steps from index 2 to 1, leaving "a".
        SetText(_text.substr(0, i));
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
        if (Engine* e = engine()) e->input().SetFocus(nullptr);
    }
}

void InputField::Update(float dt) {
    if (!_focused) return;
    bool before = _caretTime < 0.5f;
    _caretTime += dt;
    if (_caretTime >= 1.0f) _caretTime -= 1.0f;
    // The caret shows for the first half of each second, so the label is touched only when that
    // flips.
    if (before != (_caretTime < 0.5f)) Show();
}

} // namespace korvane

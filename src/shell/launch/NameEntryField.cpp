/*
 * Passes each key and focus change to InputField first and raises its own event afterwards, so
 * listeners run once the base has handled it.
 */
#include "shell/launch/NameEntryField.h"

#include <SDL_keycode.h>

namespace korvane {

void NameEntryField::OnKey(int keycode) {
    const bool submit = keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER;
    InputField::OnKey(keycode);
    if (submit) onSubmit.Invoke();
}

void NameEntryField::OnFocusChanged(bool focused) {
    InputField::OnFocusChanged(focused);
    onFocus.Invoke(focused);
}

} // namespace korvane

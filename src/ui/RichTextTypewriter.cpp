/*
 * Reveals a label's text step by step by raising its visible character limit, with a sound running
 * alongside. The label's own limit is saved and the label hidden once, either in Start or at the
 * first TypeText, whichever comes first. TypeText then runs the reveal as a sequence that ends by
 * putting the saved limit back.
 */
#include "ui/RichTextTypewriter.h"

#include "audio/SoundManager.h"
#include "platform/Label.h"
#include "platform/Node.h"

namespace korvane {

void RichTextTypewriter::Awake() {
    // A label assigned beforehand is kept; otherwise the first one found at or below this node is
    // used.
    if (sourceText == nullptr && node()) sourceText = node()->GetComponentInChildren<Label>();
}

void RichTextTypewriter::SaveLimitOnce() {
    // Without a label the flag stays unset, so a later call can still do the work once there is
    // one.
    if (_limitSaved || sourceText == nullptr) return;
    _limitSaved = true;
    Color c = sourceText->color();
    c.a = 0;
    sourceText->SetColor(c);
    // Has to be read before the next line sets the limit to zero, and only once: a second pass
    // would save that zero as the full length.
    maxCharacters = sourceText->maxVisibleCharacters();
    sourceText->SetMaxVisibleCharacters(0);
}

void RichTextTypewriter::Start() { SaveLimitOnce(); }

void RichTextTypewriter::OnDisable() { StopTypingAudio(); }

void RichTextTypewriter::OnDestroy() { StopTypingAudio(); }

void RichTextTypewriter::TypeText() {
    // Typing may be asked for before the first frame; the saved limit must come first.
    SaveLimitOnce();
    // Two sequences at once would both move the same limit, so the earlier one is ended first.
    if (_typing.IsRunning()) StopSequence(_typing);
    StopTypingAudio();
    _typing = StartSequence(TypingSequence());
}

void RichTextTypewriter::StopTypingAudio() {
    if (typingAudio) SoundManager::StopSound(typingAudio);
    // Dropping the handle makes a repeated call do nothing.
    typingAudio.reset();
}

Sequence RichTextTypewriter::TypingSequence() {
    if (sourceText == nullptr) co_return;
    int count = 0;
    Color c = sourceText->color();
    c.a = 255;
    sourceText->SetColor(c);
    Utility::ConditionalDebugLog(DEBUG_TYPEWRITER, "TypeText : " + sourceText->text() + " : " +
                                                       std::to_string(maxCharacters));
    typingAudio = SoundManager::PlaySound(std::string(kTypingSound));
    for (;;) {
        if (!sourceText) {
            // The label went while it was being typed: nothing more to reveal.
            StopTypingAudio();
            co_return;
        }
        // With 5 characters and a saved limit of 100, the limit goes 2, 4, 6; the next pass finds
        // 6 above 5 and restores 100.
        if (count > maxCharacters || count > int(sourceText->text().size())) {
            sourceText->SetMaxVisibleCharacters(maxCharacters);
            StopTypingAudio();
            co_return;
        }
        count += 2;
        sourceText->SetMaxVisibleCharacters(count);
        co_await Seconds{secondsBetweenChars};
    }
}

void TextTyper::TypeText() {
    if (storyTypewriter) storyTypewriter->TypeText();
}

void TextSetter::Start() {
    if (objectToSetText == nullptr) return;
    if (auto* label = objectToSetText->GetComponent<Label>()) label->SetText(stringToSet);
}

} // namespace korvane

#pragma once
#include <optional>

#include "audio/AudioSystem.h"
#include "core/Utility.h"
#include "platform/Component.h"

namespace korvane {

class Label;

// Reveals a label two characters at a time, with a looping typing sound. The sound never
// outlives the typing: it stops when the text is out, when typing starts again, and when the
// typewriter is deactivated or destroyed mid-text.
class RichTextTypewriter : public Component {
public:
    Ref<Label> sourceText;
    float secondsBetweenChars = 0.005f;
    int maxCharacters = 0;
    std::optional<SoundPlayHandle> typingAudio;
    Utility::ConditionalDebug DEBUG_TYPEWRITER{false, "Typewriter"};

    static constexpr const char* kTypingSound = "Korvane_FTUE_Text_loop";

    void Awake() override;
    void Start() override;
    // The typing loop never outlives its text: a typewriter that goes away stops it.
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "RichTextTypewriter"; }

    void TypeText();
    void StopTypingAudio();
    bool typing() const { return _typing.IsRunning(); }

private:
    Sequence TypingSequence();
    void SaveLimitOnce();
    SequenceHandle _typing;
    bool _limitSaved = false;
};

// A component with no behaviour, kept so that interface definitions can name it.
class RichTextFlashCharacters : public Component {
public:
    std::string TypeName() const override { return "RichTextFlashCharacters"; }
};

// Starts a typewriter (a screen or an overlay calls it when it presents).
class TextTyper : public Component {
public:
    Ref<RichTextTypewriter> storyTypewriter;
    void TypeText();
    std::string TypeName() const override { return "TextTyper"; }
};

// Sets a label's text before its first frame.
class TextSetter : public Component {
public:
    Ref<Node> objectToSetText;
    std::string stringToSet;
    void Start() override;
    std::string TypeName() const override { return "TextSetter"; }
};

} // namespace korvane

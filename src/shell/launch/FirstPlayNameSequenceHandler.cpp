/*
 * Builds and runs the name entry scene: an opening animation, a panel where the player types or
 * confirms a name, and a closing animation with a welcome. BuildScene makes the nodes and hands
 * them to the handler, Awake subscribes to their events, and Start hides the parts and starts
 * NameSequence, which shows them in turn. The events and the sequence meet only in flags: UserOK
 * clears _waitingOnUserButton to end the entry step, and SkipRequested sets _skipRequested to end
 * an animation. The name is stored in UserOK, before the closing animation begins.
 */
#include "shell/launch/FirstPlayNameSequenceHandler.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GlobalSettings.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "shell/launch/NameEntryField.h"
#include "shell/launch/SkeletalAnimScaleFitter.h"
#include "shell/launch/SkeletalIntroHandler.h"
#include "shell/launch/SplashParts.h"
#include "state/Player.h"
#include "ui/RichTextTypewriter.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"

namespace korvane {

Utility::ConditionalDebug FirstPlayNameSequenceHandler::DEBUG_NAME_ENTRY{true, "Name Entry"};

namespace {
using eSoundDefine = SoundManager::eSoundDefine;

// A skeletal animation in the square above the entry panel, fitted to it, with its caption.
SkeletonAnimation* Animation(Node* area, const std::string& name, const std::string& data,
                             const std::string& captionKey) {
    Node* n = area->CreateChild(name);
    auto* animation = n->AddComponent<SkeletonAnimation>();
    animation->SetData(Resources::LoadSkeletonData(data));
    n->AddComponent<SkeletalAnimScaleFitter>()->referenceDimensions = {600, 600};
    Label* caption = Kit::Text(n, "Caption", TextClass::eSubheader, Strings::Get(captionKey));
    caption->node()->Place({0.5f, 0.5f}, {0, 360}, {640, 48});
    caption->SetColor(Theme::kSuitTank);
    return animation;
}

void Show(Node* n, bool shown) {
    // A missing node is passed over, so the sequence can run with parts of the scene absent.
    if (n) n->SetActive(shown);
}
template <class T>
void Show(const Ref<T>& c, bool shown) {
    if (T* t = c.get()) Show(t->node(), shown);
}

// Matches six ASCII blanks byte by byte. Bytes of a multi-byte UTF-8 character are 0x80 or above,
// so trimming cannot cut into one; a no-break space is therefore kept.
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
} // namespace

void FirstPlayNameSequenceHandler::BuildScene(Scene& scene) {
    Node* root = SplashParts::Root(scene, "NameEntry", false);
    Kit::Backdrop(root, kBackdrop);

    Node* area = root->CreateChild("Animations");
    area->Place({0.5f, 0.5f}, {0, -100}, {560, 560});  // with its captions, centred on the screen
    SkeletonAnimation* in = Animation(area, "InAnimation", "launch_hacking_pre_name", "launch.nameEntry.hackingPreName");
    in->node()->AddComponent<SkeletalIntroHandler>();
    SkeletonAnimation* out = Animation(area, "OutAnimation", "launch_hacking", "launch.nameEntry.hacking");
    // The welcome is a child of the closing animation and so appears and disappears with it. It
    // has no text until UserOK fills it in.
    Label* welcome = Kit::Text(out->node(), "Welcome", TextClass::eHeader);
    welcome->node()->Place({0.5f, 0.5f}, {0, 440}, {640, 100});
    welcome->SetColor(Theme::kBone);

    Node* entry = root->CreateChild("EntryScreen");
    entry->Place({0.5f, 0.5f}, {0, 10}, {640, 560});
    entry->AddComponent<Image>()->SetSpriteByName("launch_name_panel");
    Label* header = Kit::Text(entry, "Header", TextClass::eTitle, Strings::Get("launch.nameEntry.header"));
    header->node()->Place({0.5f, 0}, {40, 18}, {460, 56});
    Label* prompt = Kit::Text(entry, "Prompt", TextClass::eBody, Strings::Get("launch.nameEntry.prompt"));
    prompt->node()->Place({0.5f, 0}, {0, 118}, {540, 104});
    auto* typewriter = prompt->node()->AddComponent<RichTextTypewriter>();
    typewriter->sourceText = prompt;
    typewriter->secondsBetweenChars = 0.02f;

    Node* fieldNode = entry->CreateChild("InputBox");
    fieldNode->Place({0.5f, 0}, {0, 250}, {520, 96});
    auto* well = fieldNode->AddComponent<Image>();
    well->SetSpriteByName("launch_name_field");
    well->SetSlice(24);
    auto* field = fieldNode->AddComponent<NameEntryField>();
    field->characterLimit = kNameCharacterLimit;
    Label* typed = Kit::Text(fieldNode, "Text", TextClass::eHeader);
    typed->node()->Stretch();
    typed->node()->anchoredPosition = {20, -4};
    typed->node()->size = {-96, -16};
    typed->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    typed->SetWrap(false);
    typed->SetColor(Theme::kBone);
    Label* placeholder = Kit::Text(fieldNode, "Placeholder", TextClass::eBody, Strings::Get("launch.nameEntry.placeholder"));
    placeholder->node()->Stretch();
    placeholder->node()->anchoredPosition = {20, -4};
    placeholder->node()->size = {-96, -16};
    placeholder->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    placeholder->SetColor(Theme::kMuted);
    field->textLabel = typed;
    field->placeholder = placeholder;

    Button* accept = Kit::MakeButton(entry, "UserOK", Strings::Get("launch.nameEntry.accept"), ButtonStyle::ePrimary,
                                     "button_accept");
    accept->node()->Place({0.5f, 0}, {0, 392}, {360, Theme::kButtonHeight});

    Node* skip = root->CreateChild("SkipButtonCanvas");
    skip->Place({0.5f, 1}, {0, -70}, {440, 190});
    Node* message = skip->CreateChild("SkipButtonMessage");
    message->Place({0.5f, 0}, {0, 0}, {440, 64});
    message->AddComponent<Image>()->SetSpriteByName("launch_skip_prompt");
    message->GetComponent<Image>()->raycastTarget = false;
    Label* messageText = Kit::Text(message, "Text", TextClass::eCaption, Strings::Get("launch.nameEntry.skipMessage"));
    messageText->node()->Stretch(8);
    messageText->node()->anchoredPosition = {-20, 0};
    messageText->SetColor(Theme::kSuitTank);
    Button* skipButton = Kit::MakeButton(skip, "SkipRequested", Strings::Get("launch.nameEntry.skip"),
                                         ButtonStyle::eGhost, "button_general");
    skipButton->node()->Place({0.5f, 1}, {0, 0}, {280, Theme::kButtonHeight});

    // These references are how the handler finds its parts. skipButtonMessage takes the label
    // inside the strip, not the strip itself, because Update blinks the label's parent.
    auto* handler = root->AddComponent<FirstPlayNameSequenceHandler>();
    handler->inSkeletalAnim = in;
    handler->outSkeletalAnim = out;
    handler->entryScreen = entry;
    handler->skipButtonCanvas = skip;
    handler->skipButtonMessage = messageText;
    handler->tmpInputField = field;
    handler->acceptButton = accept;
    handler->promptTypewriter = typewriter;
    handler->welcomeText = welcome;
}

std::string FirstPlayNameSequenceHandler::NameForStoring(const std::string& typed) {
    // Trims both ends and keeps inner blanks: "  Ann Lee " has 10 bytes, begin stops at 2 and end
    // at 9, leaving the 7 bytes of "Ann Lee". For a text of blanks alone begin reaches end, and
    // the result is empty.
    size_t begin = 0, end = typed.size();
    while (begin < end && IsBlank(static_cast<unsigned char>(typed[begin]))) ++begin;
    while (end > begin && IsBlank(static_cast<unsigned char>(typed[end - 1]))) --end;
    return typed.substr(begin, end - begin);
}

void FirstPlayNameSequenceHandler::Awake() {
    // A handler that stands down subscribes to nothing, and Start then returns at its own
    // registered() check, so no second sequence runs.
    if (!RegisterOrStandDown()) return;
    if (auto* field = tmpInputField.get()) {
        field->onValueChanged.Add(this, [this](const std::string&) { InputBoxValueChanged(); });
        field->onEndEdit.Add(this, [this](const std::string&) { InputBoxEndEdit(); });
        field->onFocus.Add(this, [this](bool focused) { focused ? InputBoxSelected() : InputBoxDeselect(); });
        // Return confirms as the accept button does, and only when it could be pressed.
        field->onSubmit.Add(this, [this] {
            Button* accept = acceptButton.get();
            if (accept && accept->IsInteractable()) accept->Click();
        });
    }
    if (auto* accept = acceptButton.get()) accept->onClick.Add(this, [this] { UserOK(); });
    // The skip button is found by the node name BuildScene gives it. Renaming it there alone would
    // leave the button without an action, and no error would show.
    if (Node* skip = skipButtonCanvas.get())
        if (Node* n = skip->Find("SkipRequested"))
            if (auto* button = n->GetComponent<Button>()) button->onClick.Add(this, [this] { SkipRequested(); });
}

void FirstPlayNameSequenceHandler::Start() {
    if (!registered()) return;
    Show(inSkeletalAnim, false);
    Show(outSkeletalAnim, false);
    Show(entryScreen.get(), false);
    Show(skipButtonCanvas.get(), false);

    Player& player = Player::Current();
    // The bypass needs a name to go on with: UserOK turns down an empty one, and NameSequence
    // would then stay at its entry wait. A name already stored is left alone.
    if (GlobalSettings::BYPASS_LICENSE_SPLASH && player.playername().empty()) player.setPlayername(kBypassName);
    const std::string stored = player.playername();
    if (auto* field = tmpInputField.get()) {
        // A name stored before the limit existed is shown, and kept, whole.
        field->characterLimit = std::max(kNameCharacterLimit, RichText::CodePoints(stored));
        field->SetText(stored);
        // InputBoxValueChanged takes changes only during the entry step, so the starting name has
        // to be copied here. A player who accepts without typing gets this one.
        _enteredName = field->text();
    } else {
        _enteredName = stored;
    }
    // Decided once for both animations: without a name at this point, the skip button is not
    // offered, not even in the closing animation after a name was typed.
    _allowSkip = !_enteredName.empty();

    _sequence = StartSequence(NameSequence());
    ready = true;
    _blinkNoted = engine()->time();
}

void FirstPlayNameSequenceHandler::Update(float) {
    if (!ready) return;
    // The skip prompt blinks for as long as the handler lives.
    const double now = engine()->time();
    // The time noted is that of the toggle itself, so a long frame gives one toggle and not
    // several to catch up. The strip is switched on its own, which leaves the skip button beside
    // it steady.
    if (now - _blinkNoted < kSkipPromptBlinkSeconds) return;
    // The words blink with the strip they sit on (the label's parent).
    if (Label* message = skipButtonMessage.get()) {
        Node* prompt = message->node()->parent() ? message->node()->parent() : message->node();
        prompt->SetActive(!prompt->activeSelf());
    }
    _blinkNoted = now;
}

// NameSequence calls this once at its start, for the stored name, and InputBoxValueChanged after
// each change it takes.
void FirstPlayNameSequenceHandler::UpdateOKButton() {
    // A name of nothing but blanks would be stored empty, so it does not count as a name.
    if (Button* accept = acceptButton.get()) accept->interactable = !NameForStoring(_enteredName).empty();
}

void FirstPlayNameSequenceHandler::InputBoxValueChanged() {
    // Outside the entry step, changes to the field must not alter the name that was accepted.
    if (!_waitingOnUserButton) return;
    if (auto* field = tmpInputField.get()) _enteredName = field->text();
    UpdateOKButton();
}

void FirstPlayNameSequenceHandler::UserOK() {
    // Lets one confirmation through: a second click finds the flag cleared and cannot store the
    // name again.
    if (!_waitingOnUserButton) return;
    const std::string name = NameForStoring(_enteredName);
    // Checked here as well as on the button, because NameSequence calls this method directly under
    // the bypass.
    if (name.empty()) return;
    Utility::ConditionalDebugLog(DEBUG_NAME_ENTRY, "UserOK selected");
    // Cleared before the field is touched, so a value change raised from here on is ignored. It is
    // also the condition NameSequence waits for.
    _waitingOnUserButton = false;
    if (auto* field = tmpInputField.get()) {
        field->interactable = false;
        // Focus is released only when this field holds it, so that another control does not lose
        // it.
        if (engine() && engine()->input().focused() == field) engine()->input().SetFocus(nullptr);
    }
    Player::Current().setPlayername(name);
    Kit::SetPlainText(welcomeText.get(), Strings::Format("launch.nameEntry.welcome", {name}));
}

void FirstPlayNameSequenceHandler::SkipRequested() {
    Utility::ConditionalDebugLog(DEBUG_NAME_ENTRY, "SkipRequested");
    // Only leaves a note; PhaseOver acts on it while an animation runs. NameSequence clears it
    // before each animation, so an earlier request does not carry over.
    _skipRequested = true;
}

void FirstPlayNameSequenceHandler::ShowEntryPanel() {
    Show(entryScreen.get(), true);
    if (auto* typewriter = promptTypewriter.get()) typewriter->TypeText();
    // The desktop keyboard stands in for the phone's: the field takes it at once.
    auto* field = tmpInputField.get();
    if (field && field->interactable && engine()) engine()->input().SetFocus(field);
}

// Plays one animation for the length of one pass, or until a skip. It suspends the caller until
// then; the state lives in _phase, which PhaseOver reads, so only one phase may run at a time.
Sequence FirstPlayNameSequenceHandler::AnimationPhase(Ref<SkeletonAnimation> animation, const char* animationName,
                                                      std::optional<SoundPlayHandle> sound) {
    // The duration starts at zero and stays so if the animation cannot be set. The wait below then
    // ends at its first check instead of holding up the launch.
    _phase = Phase{animation, sound, engine()->time(), 0.0};
    if (auto* a = animation.get())
        if (TrackEntry* track = a->SetAnimation(0, animationName, true); track && track->animation)
            _phase.duration = track->animation->duration;
    Utility::ConditionalDebugLog(DEBUG_NAME_ENTRY,
                                 std::string(animationName) + " : remaining " + std::to_string(_phase.duration));
    // The development switch that shortens the splashes skips the animations outright.
    if (GlobalSettings::BYPASS_LICENSE_SPLASH) _skipRequested = true;
    // Neither the skip button nor the end test comes before these three frames, so a phase that is
    // skipped from the outset still lasts that long.
    for (int i = 0; i < 3; ++i) co_await NextFrame{};
    if (_allowSkip) Show(skipButtonCanvas.get(), true);
    co_await Until{[this] { return PhaseOver(); }};
}

bool FirstPlayNameSequenceHandler::PhaseOver() {
    if (_skipRequested) {
        Utility::ConditionalDebugLog(DEBUG_NAME_ENTRY, "SkipRequested - skipping");
        // Only a skip hides the animation and stops its sound. After a normal end the animation
        // stays shown, and the opening one remains beside the entry panel until NameSequence hides
        // it.
        Show(_phase.animation, false);
        SoundManager::StopSound(_phase.sound);
        return true;
    }
    // The small tolerance keeps a rounding error in the subtraction from costing one more frame.
    return engine()->time() - _phase.start >= _phase.duration - 1e-9;
}

Sequence FirstPlayNameSequenceHandler::NameSequence() {
    const bool bypass = GlobalSettings::BYPASS_LICENSE_SPLASH;
    // Sets the accept button from the stored name before the panel appears, so a returning player
    // can confirm at once and a new one has to type first.
    UpdateOKButton();
    Utility::ConditionalDebugLog(DEBUG_NAME_ENTRY, std::string("Entering - _allowSkip : ") + (_allowSkip ? "True" : "False"));
    _skipRequested = false;

    Show(inSkeletalAnim, true);
    co_await AnimationPhase(inSkeletalAnim, kInAnimation, SoundManager::PlaySound(eSoundDefine::login_boot));

    Show(skipButtonCanvas.get(), false);
    _skipRequested = false;
    // Must be set before the panel opens and before UserOK is called below, since input and
    // confirmation are both ignored while it is false.
    _waitingOnUserButton = true;
    ShowEntryPanel();
    SoundManager::PlaySound(eSoundDefine::login_entername);
    if (bypass) UserOK();
    // There is no time limit: the step lasts until UserOK has taken a name. Under the bypass that
    // has already happened, and the wait is met at once.
    co_await Until{[this] { return !_waitingOnUserButton; }};
    Utility::ConditionalDebugLog(DEBUG_NAME_ENTRY, "user login pressed");
    // The closing animation holds back until this sound has ended; the bypass leaves out both the
    // sound and the wait.
    if (!bypass) co_await SoundManager::PlaySoundAndWaitUntilFinished(eSoundDefine::login_nameentered);
    Utility::ConditionalDebugLog(DEBUG_NAME_ENTRY, "user login sound finished");

    // The reset has to come before AnimationPhase, which sets the flag itself under the bypass;
    // done afterwards, it would undo that skip.
    _skipRequested = false;
    Show(outSkeletalAnim, true);
    Show(entryScreen.get(), false);
    Show(inSkeletalAnim, false);
    co_await AnimationPhase(outSkeletalAnim, kOutAnimation, SoundManager::PlaySound(eSoundDefine::login_hacking));
    Utility::ConditionalDebugLog(DEBUG_NAME_ENTRY, "outAnim finished");
}

} // namespace korvane

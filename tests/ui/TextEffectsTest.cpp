/*
 * Checks how a typewriter reveals a label's text, how labels of one size class share a maximum
 * font size, and when the typing sound ends. The first two use the plain interface fixture; the
 * sound test adds audio on a silent backend and looks at its list of playing voices. The size
 * dictionary, backend factory, data directory and audio settings outlive a single test, so they
 * are cleared or set again around the tests that use them.
 */
#include "UiFixture.h"

#include "audio/AudioPackageComponent.h"
#include "audio/AudioSettings.h"
#include "audio/SilentAudioBackend.h"
#include "audio/SoundManagerComponent.h"
#include "core/Paths.h"
#include "platform/Label.h"
#include "ui/FontFitter.h"
#include "ui/RichTextTypewriter.h"

using namespace korvane;
using namespace korvane::testing;

TEST_F(UiFixture, TypewriterRevealsTwoAtATimeThenRestoresTheLimit) {
    // The panel starts inactive so that the label's limit of 500 and the typewriter's source are
    // in place before the typewriter wakes and takes them over.
    Node* panel = engine->CreateNode("Story", nullptr, false);
    panel->Place({0.5f, 0.5f}, {0, 0}, {600, 200});
    auto* label = panel->AddComponent<Label>("Ashfall", 32.0f);  // 7 characters
    label->SetMaxVisibleCharacters(500);
    auto* typewriter = panel->AddComponent<RichTextTypewriter>();
    typewriter->sourceText = label;
    typewriter->secondsBetweenChars = 0.005f;
    panel->SetActive(true);
    Frames(1);
    // Once awake, the typewriter has hidden the text twice over, by a limit of 0 and by zero
    // alpha, and has kept the old limit in maxCharacters.
    EXPECT_EQ(label->maxVisibleCharacters(), 0);
    EXPECT_EQ(label->color().a, 0);
    EXPECT_EQ(typewriter->maxCharacters, 500);

    std::vector<int> limits;
    typewriter->TypeText();
    limits.push_back(label->maxVisibleCharacters());
    EXPECT_EQ(label->color().a, 255);
    // The bound of ten frames ends the loop even if typing does not finish.
    for (int i = 0; i < 10 && typewriter->typing(); ++i) {
        Frames(1);
        limits.push_back(label->maxVisibleCharacters());
    }
    // TypeText itself shows the first two characters and later frames add two each. The step to 8
    // passes the 7 characters, and the next frame puts back 500. The 0.005 second interval is
    // shorter than a frame of about 0.017, yet a frame still makes one step.
    EXPECT_EQ(limits, (std::vector<int>{2, 4, 6, 8, 500}));
    EXPECT_FALSE(typewriter->typing());
    EXPECT_FALSE(typewriter->typingAudio.has_value());
}

TEST_F(UiFixture, FontFitterCapsAClassAtItsReferenceSize) {
    // The dictionary is static, so sizes left by an earlier test would otherwise be found here.
    FontFitterManager::maxSizeDict.clear();
    Node* fitterPanel = engine->CreateNode("Font Fitter");
    fitterPanel->Stretch();
    fitterPanel->AddComponent<FontFitterManager>();
    Node* reference = fitterPanel->CreateChild("Reference");
    reference->Place({0.5f, 0.5f}, {0, 0}, {700, 300});
    auto* refLabel = reference->AddComponent<Label>("Mission Debrief");
    // The short text has ample room in 700 by 300, so auto sizing reaches its cap of 24, and that
    // becomes the value for class 3.
    refLabel->SetAutoSize(true, 10.0f, 24.0f);
    reference->AddComponent<FontFitterSetter>()->fontFitterSize = FontFitterSize(3);
    Frames(4);
    float value = 0.0f;
    ASSERT_TRUE(FontFitterManager::GetSetting(refLabel->font(), FontFitterSize(3), value));
    EXPECT_FLOAT_EQ(value, 24.0f);

    struct Case {
        FontFitterSize size;
        // Class 3 has a reference, so a label's own maximum of 40 drops to 24. INVALID and class 7
        // have none and keep 40.
        float expectedMax;
    } cases[] = {{FontFitterSize(3), 24.0f}, {FontFitterSize::INVALID, 40.0f}, {FontFitterSize(7), 40.0f}};
    for (const auto& c : cases) {
        Node* n = engine->CreateNode("User");
        auto* label = n->AddComponent<Label>("Team Leader");
        label->SetAutoSize(true, 10.0f, 40.0f);
        n->AddComponent<FontFitter>()->fontFitterSize = c.size;
        Frames(1);
        EXPECT_FLOAT_EQ(label->fontSizeMax(), c.expectedMax) << static_cast<int>(c.size);
    }
    EXPECT_FALSE(FontFitterManager::GetSetting("", FontFitterSize(3), value));
    // The value held 24 from the earlier lookup, so a failed lookup overwrites it with 1.
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(FontFitterManager::GetSetting(refLabel->font(), FontFitterSize::INVALID, value));
}

namespace {
// The interface fixture with the game's audio on a silent backend.
class TypingSoundTest : public UiFixture {
protected:
    // Points into the backend that the audio component was given, so it is of use only while the
    // engine lives.
    SilentAudioBackend* backend = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        // The directory has to be set before the reload, so that the settings are read from this
        // test's own folder.
        Paths::SetPersistentDataDir(dataDir);
        AudioSettings::Reload();
        // The factory has to be in place before the audio component is added, because that
        // component gets its backend from it.
        AudioPackageComponent::SetBackendFactory([this] {
            auto silent = std::make_unique<SilentAudioBackend>();
            backend = silent.get();
            return silent;
        });
        engine->CreateNode("Audio")->AddComponent<AudioPackageComponent>();
        engine->CreateNode("SoundManager")->AddComponent<SoundManagerComponent>();
        Frames(1);
    }
    void TearDown() override {
        UiFixture::TearDown();
        // The factory captures this fixture, so it must be gone before the fixture is. The engine
        // is torn down first, while the factory and directory still hold.
        AudioPackageComponent::SetBackendFactory(nullptr);
        Paths::SetPersistentDataDir("");
        AudioSettings::Reload();
    }
};
} // namespace

TEST_F(TypingSoundTest, TheTypingLoopStopsWhenItsTypewriterGoesMidText) {
    struct Case {
        const char* what;
        std::function<void(RichTextTypewriter*)> interrupt;
    };
    std::vector<Case> cases{
        {"text typed out", [](RichTextTypewriter*) {}},
        {"typewriter deactivated", [](RichTextTypewriter* t) { t->node()->SetActive(false); }},
        {"typewriter destroyed", [](RichTextTypewriter* t) { t->Destroy(); }},
        {"its node destroyed", [](RichTextTypewriter* t) { t->node()->Destroy(); }},
        {"typewriter disabled", [](RichTextTypewriter* t) { t->SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        Node* panel = engine->CreateNode(c.what);
        // Some cases destroy the panel. The Ref then tests as false, where the raw pointer would
        // dangle.
        Ref<Node> panelRef = panel;
        panel->Place({0.5f, 0.5f}, {0, 0}, {600, 400});
        auto* label = panel->AddComponent<Label>(std::string(60, 'a'), 20.0f);
        auto* typewriter = panel->AddComponent<RichTextTypewriter>();
        typewriter->sourceText = label;
        Frames(1);
        typewriter->TypeText();
        Frames(5);
        // Exactly one voice also shows that the case before left none behind.
        ASSERT_EQ(backend->PlayingVoices().size(), 1u) << c.what << ": the loop plays while typing";
        c.interrupt(typewriter);
        // The first case interrupts nothing, so this wait must also be long enough for the 60
        // characters to run out.
        Frames(60);
        EXPECT_TRUE(backend->PlayingVoices().empty()) << c.what;
        if (panelRef) panelRef->Destroy();
        Frames(1);
    }
}

/*
 * Runs the audio components in an engine whose sound device is a silent backend, so the tests read
 * what plays from the backend's voices. The fixture installs a backend factory, builds the engine
 * and puts the package and the sound manager on nodes of their own. Time passes only through
 * RunFrames, which lets the tests check start-up, waits and looping music by counting frames.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/AudioPackageComponent.h"
#include "audio/OggInfo.h"
#include "audio/PlaySoundOnButtonClick.h"
#include "audio/SoundManagerComponent.h"
#include "core/LogCapture.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/PersistAcrossLoads.h"

using namespace korvane;
using korvane::testing_audio::AudioFixture;
using eSoundDefine = SoundManager::eSoundDefine;

namespace {

// Has no behaviour of its own; it gives the test a component to call StartSequence on.
struct SequenceHost : Component {};

// The headless engine with the audio package (silent, on the game's own setup) and the sound
// manager on the managers' nodes, as the game's audio scene has them.
class AudioComponentsTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // Installed before the package component is created, so that the silent backend is there
        // when the package asks for one.
        AudioPackageComponent::SetBackendFactory([this] {
            auto silent = std::make_unique<SilentAudioBackend>();
            // The plain pointer is taken before the return hands ownership over; it does not keep
            // the backend alive.
            backend = silent.get();
            return silent;
        });
        engine = std::make_unique<Engine>();
        package = engine->CreateNode("Audio")->AddComponent<AudioPackageComponent>();
        sounds = engine->CreateNode("SoundManager")->AddComponent<SoundManagerComponent>();
    }
    void TearDown() override {
        // The engine goes first, while the base fixture is still set up. The factory is cleared
        // after it because it captures this fixture and must not outlive it.
        engine.reset();
        AudioPackageComponent::SetBackendFactory(nullptr);
        AudioFixture::TearDown();
    }
    size_t Voices() const { return backend->PlayingVoices().size(); }

    SilentAudioBackend* backend = nullptr;
    std::unique_ptr<Engine> engine;
    AudioPackageComponent* package = nullptr;
    SoundManagerComponent* sounds = nullptr;
};

} // namespace

TEST_F(AudioComponentsTest, TheManagerIsReadyAfterItsFirstFrameWithTheFirstRunVolume) {
    ASSERT_NE(SoundManager::Instance(), nullptr);
    // Creating the component makes the instance available at once, but it reports ready only after
    // a frame.
    EXPECT_FALSE(SoundManager::Instance()->soundManagerReady());
    engine->RunFrames(1);
    EXPECT_TRUE(SoundManager::Instance()->soundManagerReady());
    EXPECT_EQ(AudioSettings::MixerVolume(), 0.5f);
    ASSERT_NE(PlaylistPlayer::Instance(), nullptr);
    EXPECT_TRUE(package->audioSystem()->HasSoundGroup("itsquarrow"));
}

TEST_F(AudioComponentsTest, ASecondManagerIsRemovedWithItsWarnings) {
    LogCapture log;
    Node* extra = engine->CreateNode("SoundManager (2)");
    extra->AddComponent<SoundManagerComponent>();
    engine->RunFrames(1);
    EXPECT_TRUE(log.HasWarning("SoundManager recreation attempt - Destroying new instance"));
    EXPECT_TRUE(log.HasWarning("destroying extra instance of SoundManager"));
    // Looked up by name, because extra points to a node that is gone after the frame.
    EXPECT_EQ(engine->Find("SoundManager (2)"), nullptr);
    EXPECT_EQ(SoundManager::Instance(), sounds->soundManager());
}

TEST_F(AudioComponentsTest, AButtonPlaysItsDefinitionAndAMisspeltOnePlaysNothing) {
    Node* node = engine->CreateNode("Accept");
    Button* button = node->AddComponent<Button>();
    auto* sound = node->AddComponent<PlaySoundOnButtonClick>();
    sound->soundClipToPlayAsString = "button_acept";
    engine->RunFrames(1);

    button->Click();
    // An unknown name must leave the click silent rather than fall back to some other sound.
    EXPECT_EQ(Voices(), 0u);
    EXPECT_EQ(sound->soundClipToPlay(), eSoundDefine::INVALID);

    // Not cached while invalid: the corrected text plays on the next click.
    sound->soundClipToPlayAsString = "button_accept";
    button->Click();
    ASSERT_EQ(Voices(), 1u);
    // The newest voice is the last in the list.
    EXPECT_NE(backend->Voice(backend->PlayingVoices().back())->path.find("Korvane_button_accept"), std::string::npos);

    // Exact member names only.
    auto* upper = engine->CreateNode("Upper")->AddComponent<PlaySoundOnButtonClick>();
    upper->soundClipToPlayAsString = "BUTTON_ACCEPT";
    EXPECT_EQ(upper->soundClipToPlay(), eSoundDefine::INVALID);
}

TEST_F(AudioComponentsTest, ASequenceWaitsForASplashSoundToFinish) {
    engine->RunFrames(1);
    // Takes the folder of the default setup file and reads the clip's real length from there.
    double length =
        OggInfo::DurationSeconds(AudioSystem::DefaultSetupPath().substr(0, AudioSystem::DefaultSetupPath().rfind('/')) +
                                 "/itsquarrow.ogg")
            .value_or(0.0);
    // A file that cannot be read gives 0 and stops here. A length above 0.2 s also keeps frames -
    // 2 well above zero.
    ASSERT_GT(length, 0.2);

    bool finished = false;
    auto* host = engine->CreateNode("Splash")->AddComponent<SequenceHost>();
    // The flag is passed as a parameter, not captured: the coroutine keeps its parameters, while
    // captures would die with the temporary lambda at the end of this statement.
    host->StartSequence([](bool& done) -> Sequence {
        co_await SoundManager::PlaySoundAndWaitUntilFinished("itsquarrow");
        done = true;
    }(finished));
    // Rounded down, so the checks leave room on both sides: a clip of 1.51 s gives 90, with the
    // wait still open after 88 frames and over after 92.
    int frames = int(length * 60.0);
    engine->RunFrames(frames - 2);
    EXPECT_FALSE(finished);
    engine->RunFrames(4);
    EXPECT_TRUE(finished);

    // INVALID ends at once, within the frame it starts.
    bool invalidDone = false;
    host->StartSequence([](bool& done) -> Sequence {
        co_await SoundManager::PlaySoundAndWaitUntilFinished(eSoundDefine::INVALID);
        done = true;
    }(invalidDone));
    // No frame is run in between, so the sequence must have finished inside StartSequence.
    EXPECT_TRUE(invalidDone);
}

TEST_F(AudioComponentsTest, MusicRequestsPlayOnThePersistentPlayer) {
    engine->RunFrames(1);
    ASSERT_TRUE(SoundManager::Instance()->RequestBGMusic("mainAmbientBackgroundAudio",
                                                         SoundManager::eBGMusicStartMode::eAlways));
    engine->RunFrames(600);  // ten seconds: the loop goes on past the clip's length
    EXPECT_TRUE(PlaylistPlayer::Instance()->IsPlaying());
    // The player's own state is not enough; its current voice must also be playing on the backend.
    EXPECT_TRUE(backend->IsPlaying(PlaylistPlayer::Instance()->CurrentVoice()));
    EXPECT_NE(package->node()->GetComponent<PersistAcrossLoads>(), nullptr);
}

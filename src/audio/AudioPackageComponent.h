#pragma once
#include <functional>
#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "audio/PlaylistPlayer.h"
#include "platform/Component.h"

namespace korvane {

// The audio package in the engine: on awaking it opens the audio device (or goes silent),
// registers the audio setup (no sound is decoded before the first frame) and makes the
// persistent playlist player; its node persists across scene loads; every frame it advances
// the package by the frame time.
class AudioPackageComponent : public Component {
public:
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;
    // Where the backend comes from (tests give a silent one); null: the device, else silence.
    static void SetBackendFactory(BackendFactory factory);
    // The setup file to load; empty: the game's own.
    static void SetSetupPath(const std::string& path);

    AudioSystem* audioSystem() const { return _system.get(); }
    PlaylistPlayer* playlistPlayer() const { return _player.get(); }

    void Awake() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AudioPackage"; }

private:
    std::unique_ptr<AudioSystem> _system;
    std::unique_ptr<PlaylistPlayer> _player;
};

} // namespace korvane

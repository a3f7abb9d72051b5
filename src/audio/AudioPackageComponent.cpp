/*
 * Ties the audio package to the life of a node: waking builds the sound system and then the
 * playlist player, each frame feeds both the frame time, and destruction takes them down in
 * reverse order. The backend factory and the setup path are process-wide values read during
 * waking, so setting them later has no effect on a component that is already awake.
 */
#include "audio/AudioPackageComponent.h"

#include "platform/Node.h"
#include "core/Utility.h"
#include "platform/PersistAcrossLoads.h"

namespace korvane {

namespace {
AudioPackageComponent::BackendFactory& Factory() {
    static AudioPackageComponent::BackendFactory factory;
    return factory;
}
std::string& SetupPath() {
    static std::string path;
    return path;
}
} // namespace

void AudioPackageComponent::SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }
void AudioPackageComponent::SetSetupPath(const std::string& path) { SetupPath() = path; }

void AudioPackageComponent::Awake() {
    // One system at a time: a second component destroys its own node and leaves its members null,
    // which Update checks for.
    if (AudioSystem::Instance() != nullptr) {
        Utility::DebugWarning("AudioPackage recreation attempt - Destroying new instance");
        if (node()) node()->Destroy();
        return;
    }
    auto backend = Factory() ? Factory()() : AudioSystem::OpenDefaultBackend();
    _system = std::make_unique<AudioSystem>(std::move(backend));
    _system->LoadSetupFile(SetupPath().empty() ? AudioSystem::DefaultSetupPath() : SetupPath());
    _player = std::make_unique<PlaylistPlayer>();
    if (node() && node()->GetComponent<PersistAcrossLoads>() == nullptr) node()->AddComponent<PersistAcrossLoads>();
}

void AudioPackageComponent::Update(float deltaSeconds) {
    if (!_system) return;
    _system->Update(deltaSeconds);
    if (_player) _player->Update(deltaSeconds);
}

void AudioPackageComponent::OnDestroy() {
    _player.reset();
    _system.reset();
}

} // namespace korvane

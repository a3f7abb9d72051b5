// The audio package's share of the launch, on the real mixer (SDL's dummy driver): the game's
// audio setup registered as the launch does it now, beside the same setup with every file
// decoded, as the launch once did before its first frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "audio/AudioSetup.h"
#include "audio/AudioSystem.h"
#include "audio/SdlMixerAudioBackend.h"

using namespace korvane;

namespace {

std::string SetupPath() { return std::string(KORVANE_SOURCE_DIR) + "/assets/audio/audio_setup.json"; }

// Opening and closing the device are left out of the timing; closing is skipped altogether
// (as the game does at exit), since each orderly close waits for its buffers to drain.
std::unique_ptr<AudioSystem> OpenSystem(benchmark::State& state, SdlMixerAudioBackend*& device) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixerAudioBackend::LeaveDeviceToProcessEnd(true);
    std::string failure;
    auto backend = SdlMixerAudioBackend::Open(failure);
    if (!backend) {
        state.SkipWithError(("no audio device: " + failure).c_str());
        return nullptr;
    }
    device = backend.get();
    return std::make_unique<AudioSystem>(std::move(backend));
}

// Arg 0: the setup registered (now); arg 1: every file also decoded whole (the launch before).
void BM_AudioSetupBeforeTheFirstFrame(benchmark::State& state) {
    const bool decodeEverything = state.range(0) == 1;
    size_t decoded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SdlMixerAudioBackend* device = nullptr;
        auto system = OpenSystem(state, device);
        if (!system) return;
        state.ResumeTiming();
        system->LoadSetupFile(SetupPath());
        if (decodeEverything) {
            bool ok = false;
            AudioSetup setup = AudioSetup::FromFile(SetupPath(), ok);
            std::string failure;
            for (const auto& g : setup.soundGroups)
                for (const auto& file : g.variations)
                    benchmark::DoNotOptimize(device->DecodedLengthSeconds(device->LoadClip(setup.baseDir + "/" + file, failure)));
            for (const auto& p : setup.playlists)
                for (const auto& file : p.clips)
                    benchmark::DoNotOptimize(device->DecodedLengthSeconds(device->LoadClip(setup.baseDir + "/" + file, failure)));
        }
        state.PauseTiming();
        decoded = device->DecodedBytes();
        system.reset();
        state.ResumeTiming();
    }
    state.counters["decoded_MB"] = double(decoded) / (1024.0 * 1024.0);
    state.SetLabel(decodeEverything ? "every file decoded (the launch before)" : "registered (the launch now)");
}
BENCHMARK(BM_AudioSetupBeforeTheFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The worker's decoding of every effect, once the first frame is on screen.
void BM_AudioEffectsPreload(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SdlMixerAudioBackend* device = nullptr;
        auto system = OpenSystem(state, device);
        if (!system) return;
        system->LoadSetupFile(SetupPath());
        state.ResumeTiming();
        device->StartPreload();
        device->WaitForPreload();
        state.PauseTiming();
        state.counters["decoded_MB"] = double(device->DecodedBytes()) / (1024.0 * 1024.0);
        system.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AudioEffectsPreload)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// A player who taps whatever is in front of them: a control that a touch would reach, now and
// then a bare spot of the screen, with pauses of every length, an hour or a day gone between
// two sessions, and the game closed and opened again. Whatever the taps, the game must never be
// left without something to touch, never spend what it does not have, and always come back from
// its save with the counters it closed with.
#include "ScreenFixture.h"

#include <random>

#include "core/Random.h"
#include "platform/Device.h"
#include "state/Player.h"

namespace korvane::testing {
namespace {

struct Counters {
    int64_t supplies = 0, missions = 0, kills = 0;
    bool operator==(const Counters&) const = default;
};

Counters Now() {
    const Player& p = Player::Current();
    return {p.supplies(), p.missionsCompleted(), p.korvanesKilled()};
}

std::ostream& operator<<(std::ostream& out, const Counters& c) {
    return out << "supplies " << c.supplies << ", missions " << c.missions << ", kills " << c.kills;
}

struct Wander {
    bool pastTheTutorial;
    uint32_t seed;
};

class WanderTest : public ScreenFixture, public ::testing::WithParamInterface<Wander> {
protected:
    std::vector<std::string> links;

    void SetUp() override {
        pastTheTutorial = GetParam().pastTheTutorial;
        Random::Seed(GetParam().seed); // the same deals every run: a failure replays
        // A link (a policy page, the store) is noted, never handed to the desktop.
        Device::SetURLOpener([this](const std::string& url) {
            links.push_back(url);
            return true;
        });
        ScreenFixture::SetUp();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        Device::SetURLOpener(nullptr);
    }
};

TEST_P(WanderTest, StrayTapsNeverStrandTheGameOrLoseWhatItSaved) {
    std::mt19937 rng(GetParam().seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    std::vector<std::string> trail; // what was tapped, for the report
    double withoutControls = 0;
    for (int step = 0; step < 700; ++step) {
        UiInspector ui(*engine);
        std::vector<UiInspector::Control> tappable;
        for (auto& c : ui.Controls())
            if (c.usable && c.reached) tappable.push_back(c);
        if (!tappable.empty() && !chance(0.12)) {
            const auto& c = tappable[std::uniform_int_distribution<size_t>(0, tappable.size() - 1)(rng)];
            trail.push_back(Front() + ":" + c.name);
            engine->input().Tap(c.centre);
        } else {
            const Vec2 spot{float(std::uniform_int_distribution<int>(0, 719)(rng)),
                            float(std::uniform_int_distribution<int>(0, 1279)(rng))};
            trail.push_back(Front() + ":spot");
            engine->input().Tap(spot);
        }
        if (trail.size() > 12) trail.erase(trail.begin());
        const double pause = chance(0.7) ? 0.1 + 0.5 * std::uniform_real_distribution<double>(0, 1)(rng) : 2.5;
        Advance(pause);

        // An animation may hold the screen for a moment; a screen with nothing to touch for
        // half a minute of play is a player stuck.
        withoutControls = tappable.empty() ? withoutControls + pause : 0;
        ASSERT_LT(withoutControls, 30.0) << "nothing to touch on " << Front() << " after "
                                         << ::testing::PrintToString(trail);
        ASSERT_GE(Player::Current().supplies(), 0) << ::testing::PrintToString(trail);

        if (step % 90 == 89) (*clock)->Advance(TimeSpan::FromMinutes(chance(0.5) ? 65 : 25 * 60)); // away a while
        if (step % 150 == 149) {
            // Closed and opened again: what it closed with comes back.
            const Counters closedWith = Now();
            StopGame();
            StartGame();
            ASSERT_EQ(Now(), closedWith) << ::testing::PrintToString(trail);
            ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(dataDir))) << "the save's folder went away";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Wanders, WanderTest,
                         ::testing::Values(Wander{true, 7}, Wander{true, 1234}, Wander{false, 99}, Wander{false, 2024}),
                         [](const ::testing::TestParamInfo<Wander>& run) {
                             return std::string(run.param.pastTheTutorial ? "PastTheTutorial" : "FirstTime") + "Seed" +
                                    std::to_string(run.param.seed);
                         });

} // namespace
} // namespace korvane::testing

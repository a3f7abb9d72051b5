// Listeners belong to an owner and die with it; removing one during a dispatch keeps it from
// running in that dispatch. Each listener here writes into its owner, so under
// AddressSanitizer a listener that outlives its owner fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/LogCapture.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/Node.h"
#include "platform/Tween.h"

using namespace korvane;

namespace {
// Checks which callbacks an event still runs once its owner, its scope or the event itself has
// gone. Each test builds nodes in an engine on a manual clock, registers callbacks against a
// component or a scope, then invokes and compares what was heard. The component's count can be
// mirrored into an int outside it, which stays readable after the component is destroyed. Button
// clicks and tween completions go through the same owner rule as plain events.
struct EventFixture : ::testing::Test {
    ScopedManualClock clock;
    Engine engine;
};

// A screen that listens to things and counts what it hears, in itself and outside.
class Listener : public Component {
public:
    int heard = 0;
    int* heardOutside = nullptr;
    void Hear(int n = 1) {
        heard += n;
        if (heardOutside) *heardOutside += n;
    }
};
} // namespace

TEST_F(EventFixture, ListenersOfADestroyedComponentNeverRun) {
    struct Case {
        const char* source;
        // Makes the listener `screen` owns; returns what fires it (after `screen` is gone).
        std::function<std::function<void()>(Listener* screen)> listen;
    };
    std::vector<Case> cases{
        {"button click",
         [this](Listener* screen) {
             auto* button = engine.CreateNode("Button")->AddComponent<Button>();
             button->onClick.Add(screen, [screen] { screen->Hear(); });
             // Captures the button alone, so firing never touches the destroyed screen unless the
             // listener itself runs.
             return std::function<void()>([button] { button->Click(); });
         }},
        {"tween completion",
         [this](Listener* screen) {
             auto* group = engine.CreateNode("Panel")->AddComponent<CanvasGroup>();
             Tweens::Fade(group, 0.0f, 0.5f).OnComplete(screen, [screen] { screen->Hear(); });
             // A tween has nothing to invoke by hand, so firing means running frames until its
             // completion would have been reported.
             return std::function<void()>([this] { engine.RunFrames(40); });
         }},
        {"event",
         [](Listener* screen) {
             // Shared ownership keeps the event alive in the returned function after this lambda
             // has ended.
             auto event = std::make_shared<Event<int>>();
             event->Add(screen, [screen](int n) { screen->Hear(n); });
             return std::function<void()>([event] { event->Invoke(3); });
         }},
    };
    for (const auto& c : cases) {
        Node* screenNode = engine.CreateNode(std::string(c.source) + " screen");
        auto* screen = screenNode->AddComponent<Listener>();
        int heard = 0;
        screen->heardOutside = &heard;
        auto fire = c.listen(screen);
        // Lets the listener live through ordinary frames first, so that destruction ends something
        // already in place.
        engine.RunFrames(2);
        screenNode->Destroy();
        fire();  // destroyed this frame: it has already stopped listening
        engine.RunFrames(1);
        fire();
        EXPECT_EQ(heard, 0) << c.source;
    }
}

TEST_F(EventFixture, RemovedDuringADispatchItDoesNotRunAddedItWaitsForTheNext) {
    auto* owner = engine.CreateNode("owner")->AddComponent<Listener>();
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which captures it by reference; it is assigned only
    // once the second listener is added.
    Subscription second;
    event.Add(owner, [&] {
        calls.push_back("first");
        second.Remove();
        event.Add(owner, [&] { calls.push_back("added"); });
    });
    second = event.Add(owner, [&] { calls.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(second.active());
    calls.clear();
    // The first callback runs again here: its Remove meets an inactive subscription, and it adds
    // another "added" that waits in turn. Hence one "added" in this dispatch, not two.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(EventFixture, AListenerNeedsAnOwnerOrAScope) {
    LogCapture log;
    Event<> event;
    int heard = 0;
    Subscription refused = event.Add(nullptr, [&] { ++heard; });
    EXPECT_FALSE(refused.active());
    EXPECT_TRUE(log.HasWarningContaining("a listener was refused: it needs an owner"));
    {
        ScopedSubscription scoped = event.AddScoped([&] { ++heard; });
        event.Invoke();
        // A count of 2 would mean the refused listener had been registered after all.
        EXPECT_EQ(heard, 1);
    }
    event.Invoke();
    EXPECT_EQ(heard, 1) << "the scoped listener went with its scope";
    EXPECT_TRUE(event.empty());
}

TEST_F(EventFixture, AListenerMayDestroyTheEventItRunsIn) {
    auto* owner = engine.CreateNode("owner")->AddComponent<Listener>();
    auto* event = new Event<>();
    int later = 0;
    // Captures the pointer by reference so it can be cleared. That write comes after the delete
    // and goes through the closure, so the running callback must outlive its event.
    event->Add(owner, [&event] {
        delete event;
        event = nullptr;
    });
    event->Add(owner, [&later] { ++later; });
    event->Invoke();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(later, 0) << "nothing runs once its event has gone";
}

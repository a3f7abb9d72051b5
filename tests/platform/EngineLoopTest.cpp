// The headless frame loop: lifecycle, deferred destroy, sequences, tweens, hit-testing, scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/LogCapture.h"
#include "platform/CanvasGroup.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "platform/Sequence.h"
#include "platform/TestDriver.h"
#include "platform/Tween.h"

using namespace korvane;

namespace {

// Writes every lifecycle call into a shared journal.
class Recorder : public Component {
public:
    // Both values must be in place on construction, because on an active node Awake writes to the
    // journal before AddComponent returns. The tag tells several recorders apart in one journal.
    Recorder(std::vector<std::string>* log, std::string tag) : _log(log), _tag(std::move(tag)) {}
    void Awake() override { _log->push_back(_tag + ".Awake"); }
    void OnEnable() override { _log->push_back(_tag + ".OnEnable"); }
    void Start() override { _log->push_back(_tag + ".Start"); }
    void Update(float) override { _log->push_back(_tag + ".Update"); }
    void OnDisable() override { _log->push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { _log->push_back(_tag + ".OnDestroy"); }

private:
    // Borrowed, not owned: the journal has to live until OnDestroy has written its last entry.
    std::vector<std::string>* _log;
    std::string _tag;
};

// Has no behaviour of its own; it gives a sequence a component to be started on and to end with.
class Host : public Component {};

// Members go in reverse order, so the engine is torn down while the journal and the manual clock
// still exist. Frames are 1/60 s, which the frame counts in these tests are worked out from.
struct EngineFixture : ::testing::Test {
    ScopedManualClock clock;
    std::vector<std::string> log;  // outlives the engine: shutdown writes into it
    Engine engine;
};

} // namespace

TEST_F(EngineFixture, LifecycleRunsAwakeEnableStartUpdateDisableDestroyInOrder) {
    Node* n = engine.CreateNode("n");
    n->AddComponent<Recorder>(&log, "a");
    // Awake and OnEnable have run inside AddComponent; Start waits for the first frame and comes
    // just before the first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    engine.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));

    log.clear();
    n->SetActive(false);
    // This frame passes while the node is inactive and must leave no Update in the journal.
    engine.RunFrames(1);
    n->SetActive(true);
    engine.RunFrames(1);
    // No second Awake or Start on re-activation; no Update while inactive.
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update"}));

    log.clear();
    n->Destroy();
    EXPECT_TRUE(log.empty()) << "destroy is deferred to the end of the frame";
    engine.RunFrames(1);
    // A node marked for destruction still gets the Update of the frame in progress; its teardown
    // follows at the end of that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(engine.Find("n"), nullptr);
}

// Waking depends on the whole chain of parents: the child is not switched off itself, yet it stays
// asleep under its inactive parent. SetActive wakes the subtree before it returns, and the parent
// finishes both of its calls before the child begins.
TEST_F(EngineFixture, InactiveNodeWakesOnlyWhenFirstActivatedAndParentsFirst) {
    Node* parent = engine.CreateNode("p", nullptr, false);
    parent->AddComponent<Recorder>(&log, "p");
    Node* child = parent->CreateChild("c");
    child->AddComponent<Recorder>(&log, "c");
    engine.RunFrames(1);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(EngineFixture, DestroyedNodeReadsNullThroughRefAndItsChildrenGoToo) {
    Node* parent = engine.CreateNode("p");
    Node* child = parent->CreateChild("c");
    child->AddComponent<Recorder>(&log, "c");
    // A Ref can still be asked after its target has gone; the raw child pointer must not be used
    // past the frame below.
    Ref<Node> ref(child);
    parent->Destroy();
    parent->Destroy();  // twice is harmless
    EXPECT_TRUE(ref) << "still there until the frame ends";
    engine.RunFrames(1);
    EXPECT_FALSE(ref);
    // Two requests on the parent must still lead to a single teardown of the child.
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.OnDestroy"), 1);
}

TEST_F(EngineFixture, DestroyedComponentStopsUpdatingAndLeavesItsNode) {
    Node* n = engine.CreateNode("n");
    auto* r = n->AddComponent<Recorder>(&log, "a");
    engine.RunFrames(1);
    r->Destroy();
    // The lookup stops finding the component at once, although its teardown waits for the frame.
    // Unlike a component on a destroyed node, it gets no further Update in between.
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
    log.clear();
    engine.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(n->components().empty());
}

namespace {
// Writes through the pointer only when resumed after the wait, so a flag still false shows the
// sequence was cut. The flag must outlive the sequence.
Sequence WaitSeconds(double s, bool* done) {
    co_await Seconds{s};
    *done = true;
}
} // namespace

// 0.4 s times 60 is 24 frames. After 23 the wait stands at about 0.383 s and must hold; on the
// 24th it must end, with no extra frame lost to rounding in the summed frame times.
TEST_F(EngineFixture, SequenceWaitingPointFourSecondsEndsOnThe24thFrameOf60Hz) {
    bool done = false;
    auto* host = engine.CreateNode("n")->AddComponent<Host>();
    SequenceHandle h = host->StartSequence(WaitSeconds(0.4, &done));
    engine.RunFrames(23);
    EXPECT_FALSE(done);
    EXPECT_TRUE(h.IsRunning());
    engine.RunFrames(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(h.IsRunning());
}

namespace {
// Logs on both sides of its wait, so a child that was cut shows a start without an end.
Sequence Child(std::vector<std::string>* log) {
    log->push_back("child start");
    co_await Seconds{0.05};
    log->push_back("child end");
}
// Goes through three kinds of wait: a frame, another sequence and a condition. The entries between
// them show in which frame control comes back.
Sequence Parent(std::vector<std::string>* log, bool* gate) {
    log->push_back("parent start");
    co_await NextFrame{};
    log->push_back("parent frame");
    co_await Child(log);
    log->push_back("parent after child");
    // Captures the pointer and not the flag's value, so a later change by the test is seen at the
    // next check.
    co_await Until{[gate] { return *gate; }};
    log->push_back("parent end");
}
} // namespace

TEST_F(EngineFixture, NestedSequencesAndUntilRunInOrder) {
    bool gate = false;
    auto* host = engine.CreateNode("n")->AddComponent<Host>();
    auto h = host->StartSequence(Parent(&log, &gate));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start"})) << "runs at once to its first wait";
    // One frame ends the NextFrame wait and also starts the child: awaiting a sequence runs it at
    // once to its own first wait.
    engine.RunFrames(1);
    EXPECT_EQ(log.back(), "child start");
    engine.RunFrames(3);  // 0.05 s is three frames of 1/60 s
    // The parent goes on in the same frame in which the child ends; no frame is lost in handing
    // back.
    EXPECT_EQ(log.back(), "parent after child");
    // The gate is still closed, so these frames must change nothing.
    engine.RunFrames(5);
    EXPECT_TRUE(h.IsRunning());
    gate = true;
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "parent frame", "child start", "child end",
                                             "parent after child", "parent end"}));
    EXPECT_FALSE(h.IsRunning());
}

// The wait needs six frames and is stopped after one; 20 more would finish it many times over if
// the stop had failed. Deactivating the node ends the sequence instead of holding it for later.
TEST_F(EngineFixture, SequencesStopWithTheirOwner) {
    struct Case {
        const char* what;
        std::function<void(Node*, Host*)> stop;
    };
    std::vector<Case> cases{
        {"owner destroyed", [](Node*, Host* h) { h->Destroy(); }},
        {"node destroyed", [](Node* n, Host*) { n->Destroy(); }},
        {"node deactivated", [](Node* n, Host*) { n->SetActive(false); }},
        {"stopped by hand", [](Node*, Host* h) { h->StopAllSequences(); }},
    };
    for (auto& c : cases) {
        bool done = false;
        Node* n = engine.CreateNode(c.what);
        auto* host = n->AddComponent<Host>();
        auto handle = host->StartSequence(WaitSeconds(0.1, &done));
        engine.RunFrames(1);
        c.stop(n, host);
        engine.RunFrames(20);
        EXPECT_FALSE(done) << c.what;
        // The handle is asked after the owner may have gone, so it must answer by itself without
        // reaching into the component.
        EXPECT_FALSE(handle.IsRunning()) << c.what;
    }
}

// The handle names the parent, but at the time of the stop it is the child that waits. Both must
// end: a child left alone would still write its end, and a parent left alone would go on after it.
TEST_F(EngineFixture, StoppingDuringANestedWaitEndsParentAndChild) {
    bool gate = false;
    Node* n = engine.CreateNode("n");
    auto* host = n->AddComponent<Host>();
    auto h = host->StartSequence(Parent(&log, &gate));
    // The first frame passes the parent's NextFrame and starts the child; the second falls inside
    // the child's 0.05 s.
    engine.RunFrames(2);  // inside the child's wait
    ASSERT_EQ(log.back(), "child start");
    host->StopSequence(h);
    engine.RunFrames(10);
    EXPECT_EQ(log.back(), "child start");
    EXPECT_FALSE(h.IsRunning());
    // Another sequence on the same owner is not disturbed.
    bool done = false;
    auto other = host->StartSequence(WaitSeconds(0.05, &done));
    engine.RunFrames(3);
    EXPECT_TRUE(done);
}

namespace {
// A component with a sequence of its own that others await (a splash handler, say). It writes
// to itself on every step, so a step after it is gone reaches freed memory.
class Worker : public Component {
public:
    int steps = 0;
    bool destroysItself = false;
    // Waits before it counts, so after two frames steps is 2. Ending the loop takes as many frames
    // as were asked for.
    Sequence Work(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
            ++steps;
        }
        if (destroysItself) {
            // Only marks the node. The code runs on to the next wait, and the sequence is cut
            // there.
            node()->Destroy();
            co_await NextFrame{};
            ++steps;  // never: it has gone by the next frame
        }
    }
};
class Awaiter : public Component {
public:
    std::vector<std::string> answers;
    // Awaiting a sequence gives a bool: true when it ran to its end, false when it was cut. The
    // wait after the answer shows that the awaiter itself survives the cut and can go on waiting.
    Sequence Await(Worker* worker, int frames) {
        bool finished = co_await worker->Work(frames);
        answers.push_back(finished ? "finished" : "cut");
        co_await NextFrame{};
        answers.push_back("went on");
    }
};
} // namespace

// The sequence being awaited belongs to the worker, the one waiting to another component. When the
// worker goes, the awaiter must be resumed with false; if it were not, it would wait for good and
// its handle would stay running.
TEST_F(EngineFixture, AnAwaitedSequenceEndsWithItsOwnerAndItsAwaiterIsTold) {
    struct Case {
        const char* what;
        int frames;
        bool destroysItself;
        std::function<void(Worker*)> afterTwoFrames;
        const char* answer;
        int steps;
    };
    std::vector<Case> cases{
        {"worker runs to its end", 3, false, nullptr, "finished", 3},
        {"worker destroyed mid-work", 10, false, [](Worker* w) { w->Destroy(); }, "cut", 2},
        {"worker's node destroyed mid-work", 10, false, [](Worker* w) { w->node()->Destroy(); }, "cut", 2},
        {"worker's node deactivated mid-work", 10, false, [](Worker* w) { w->node()->SetActive(false); }, "cut", 2},
        {"worker destroys itself and waits on", 3, true, nullptr, "cut", 3},
    };
    for (const auto& c : cases) {
        Node* workerNode = engine.CreateNode(std::string(c.what) + " worker");
        auto* worker = workerNode->AddComponent<Worker>();
        worker->destroysItself = c.destroysItself;
        // The raw pointer is good until the stop below; afterwards the worker may be freed, and
        // only this Ref can tell.
        Ref<Worker> workerRef = worker;
        auto* awaiter = engine.CreateNode(std::string(c.what) + " awaiter")->AddComponent<Awaiter>();
        auto handle = awaiter->StartSequence(awaiter->Await(worker, c.frames));
        engine.RunFrames(2);
        // Read now, while the worker still exists in every row: the shortest work is three frames
        // and two have run.
        int stepsSoFar = worker->steps;
        if (c.afterTwoFrames) c.afterTwoFrames(worker);
        engine.RunFrames(15);
        EXPECT_EQ(awaiter->answers, (std::vector<std::string>{c.answer, "went on"})) << c.what;
        EXPECT_FALSE(handle.IsRunning()) << c.what;
        // Steps can be read only from a worker that is still there, as after a normal end or a
        // deactivation. For a destroyed one the count taken earlier has to do.
        if (workerRef) EXPECT_EQ(workerRef->steps, c.steps) << c.what;
        else EXPECT_EQ(stepsSoFar, 2) << c.what;
    }
}

// The sequence has two owners: the host it was started on and the worker whose method made it. The
// host stays alive here, so ending it with the worker is what keeps the eight steps left from
// writing to a component that has gone.
TEST_F(EngineFixture, ASequenceStartedOnOneComponentStillBelongsToTheOneThatMadeIt) {
    auto* host = engine.CreateNode("host")->AddComponent<Host>();
    Node* workerNode = engine.CreateNode("worker");
    auto* worker = workerNode->AddComponent<Worker>();
    auto handle = host->StartSequence(worker->Work(10));
    engine.RunFrames(2);
    workerNode->Destroy();
    engine.RunFrames(3);
    EXPECT_FALSE(handle.IsRunning()) << "its maker has gone: it ends on the host too";
}

// The fade takes 30 frames, so frame 15 is halfway. One frame moves the alpha by about 0.033, more
// than the tolerance of 0.02, so being a frame off would show.
TEST_F(EngineFixture, FadeTweenReachesItsValueAndCallsBackOnce) {
    Node* n = engine.CreateNode("panel");
    auto* g = n->AddComponent<CanvasGroup>();
    g->alpha = 0.0f;
    int calls = 0;
    Tweens::Fade(g, 1.0f, 0.5f).OnComplete(g, [&] { ++calls; });
    engine.RunFrames(15);
    EXPECT_NEAR(g->alpha, 0.5f, 0.02f);
    EXPECT_EQ(calls, 0);
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(g->alpha, 1.0f);
    EXPECT_EQ(calls, 1);
    // Further frames must not call back again after the tween has ended.
    engine.RunFrames(10);
    EXPECT_EQ(calls, 1);
}

// The tweens need 30 frames and lose their target after 5. They must end when the node goes; a
// dropped tween neither completes nor stays in the list of active ones.
TEST_F(EngineFixture, TweensDieWithTheirTargetWithoutCallback) {
    Node* n = engine.CreateNode("mover");
    int calls = 0;
    auto t = Tweens::Move(n, {100, 0}, 0.5f).OnComplete(n, [&] { ++calls; });
    auto s = Tweens::Scale(n, {2, 2}, 0.5f);
    engine.RunFrames(5);
    n->Destroy();
    engine.RunFrames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Replacement goes by target and property together. The new fade drops the old fade on the same
// group, while the scale on the same node runs on beside a new move.
TEST_F(EngineFixture, ANewTweenOnAPropertyReplacesTheOneRunningThere) {
    Node* n = engine.CreateNode("panel");
    auto* g = n->AddComponent<CanvasGroup>();
    g->alpha = 0.0f;
    int fadeInDone = 0;
    Tweens::Fade(g, 1.0f, 1.0f).OnComplete(g, [&] { ++fadeInDone; });
    auto grow = Tweens::Scale(n, {2, 2}, 1.0f);
    engine.RunFrames(18);  // 0.3 s in
    // 18 of 60 frames, straight from 0 to 1, gives 0.3.
    EXPECT_NEAR(g->alpha, 0.3f, 0.02f);
    auto fadeOut = Tweens::Fade(g, 0.0f, 0.1f);
    auto slide = Tweens::Move(n, {50, 0}, 0.1f);  // another property: the grow goes on
    // The new fade lasts 0.1 s, which is six frames, and starts from the alpha reached so far.
    engine.RunFrames(6);
    EXPECT_FLOAT_EQ(g->alpha, 0.0f);
    // Runs well past the end of the first fade, so had it survived it would have brought the alpha
    // back to 1.
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(g->alpha, 0.0f) << "the fade-in does not climb back";
    EXPECT_EQ(fadeInDone, 0) << "a replaced tween tells nobody it finished";
    EXPECT_FLOAT_EQ(n->localScale.x, 2.0f);
    EXPECT_FLOAT_EQ(n->anchoredPosition.x, 50.0f);
}

// The setter holds a reference to a caller's variable, and without an owner nothing would bound
// how long it is called. The refusal gives back an inactive handle, which can still be asked, and
// says so in a warning.
TEST_F(EngineFixture, AValueTweenWithoutAnOwnerIsRefused) {
    LogCapture warnings;
    float v = 0;
    auto t = Tweens::Value(nullptr, 0, 10, 0.5f, [&](float x) { v = x; });
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(warnings.HasWarningContaining("a value tween was refused"));
    engine.RunFrames(40);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

// A plain Kill keeps the value reached, about 5 at half time, and drops the callback. Kill(true)
// sets the end value and calls back before it returns, with no frame needed.
TEST_F(EngineFixture, KilledTweenStopsWhereItIsOrJumpsToTheEnd) {
    Node* n = engine.CreateNode("n");
    float v = 0;
    int calls = 0;
    auto a = Tweens::Value(n, 0, 10, 1.0f, [&](float x) { v = x; }).OnComplete(n, [&] { ++calls; });
    engine.RunFrames(30);
    a.Kill();
    float at = v;
    engine.RunFrames(60);
    EXPECT_FLOAT_EQ(v, at);
    EXPECT_EQ(calls, 0);
    auto b = Tweens::Value(n, 0, 10, 1.0f, [&](float x) { v = x; }).OnComplete(n, [&] { ++calls; });
    b.Kill(true);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(calls, 1);
}

// The 0.09 s delay is 5.4 frames, so the sixth frame leaves 0.01 s for the first tween. The second
// moves one unit a frame and must reach 6; sharing the shortened step would leave it at 5.6.
TEST_F(EngineFixture, ADelayRunningOutLeavesOtherTweensTheirWholeFrame) {
    Node* n = engine.CreateNode("n");
    float delayed = 0, plain = 0;
    // The delay ends part-way through the 6th frame; the tween after it must still move a full frame.
    Tweens::Value(n, 0, 1, 1.0f, [&](float x) { delayed = x; }).SetDelay(0.09f);
    // Must be created after the delayed tween, so that it is the one served next in the frame.
    Tweens::Value(n, 0, 60, 1.0f, [&](float x) { plain = x; });
    engine.RunFrames(6);
    EXPECT_NEAR(plain, 6.0f, 1e-3f);
    EXPECT_NEAR(delayed, (6.0f / 60.0f - 0.09f), 1e-3f);
}

namespace {
// Destroys another object from its own OnDestroy.
class DestroysOnTeardown : public Component {
public:
    // Held as Refs because either target may have been torn down by the time OnDestroy runs; each
    // is then skipped.
    Ref<Node> node_;
    Ref<Component> component_;
    void OnDestroy() override {
        if (node_) node_->Destroy();
        if (component_) component_->Destroy();
    }
};
} // namespace

// The victim is asked to go in up to three ways: with its root, with its parent node and by
// itself. Whichever root is taken down first, its OnDestroy must run once and no freed object may
// be touched.
TEST_F(EngineFixture, AnOnDestroyThatDestroysWhatGoesInTheSameFrameIsSafe) {
    // Two roots destroyed together; the first one's teardown asks for parts of the second.
    for (bool laterFirst : {false, true}) {
        Node* a = engine.CreateNode("a");
        Node* b = engine.CreateNode("b");
        Node* inner = b->CreateChild("inner");
        auto* victim = inner->AddComponent<Recorder>(&log, "victim");
        auto* d = a->AddComponent<DestroysOnTeardown>();
        // Both targets lie inside the other root, so the teardown of a reaches into a tree that is
        // itself on its way out.
        d->node_ = inner;
        d->component_ = victim;
        Ref<Node> ra(a), rb(b), ri(inner);
        // Drops the entries from waking up and from the previous round, so the count below covers
        // this teardown alone.
        log.clear();
        if (laterFirst) {
            b->Destroy();
            a->Destroy();
        } else {
            a->Destroy();
            b->Destroy();
        }
        engine.RunFrames(2);
        EXPECT_FALSE(ra);
        EXPECT_FALSE(rb);
        EXPECT_FALSE(ri);
        EXPECT_EQ(std::count(log.begin(), log.end(), "victim.OnDestroy"), 1) << laterFirst;
    }
}

namespace {
// A full-screen-ish panel with a button at the centre.
Button* MakeButton(Engine& e, const std::string& name, Node* parent = nullptr) {
    // Centred at (360, 640) with size 200 by 100, so the button covers x 260 to 460 and y 590 to
    // 690; taps at the centre land in it.
    Node* n = e.CreateNode(name, parent);
    n->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    // The Image is what a press can hit. The Caption in the press query test has none and is
    // passed over, although it fills the button.
    n->AddComponent<Image>();
    return n->AddComponent<Button>();
}
} // namespace

// The steps build on one another: each arrange changes the tree the last one left, so their order
// matters and one cannot be taken out alone.
TEST_F(EngineFixture, TapGoesToTheFrontMostSiblingAndRespectsCanvasGroups) {
    Node* root = engine.CreateNode("root");
    root->Stretch();
    Button* back = MakeButton(engine, "back", root);
    Button* front = MakeButton(engine, "front", root);
    int backClicks = 0, frontClicks = 0;
    back->onClick.Add(back, [&] { ++backClicks; });
    front->onClick.Add(front, [&] { ++frontClicks; });
    Vec2 centre{360, 640};

    struct Step {
        const char* what;
        std::function<void()> arrange;
        int wantBack, wantFront;
    };
    std::vector<Step> steps{
        {"later sibling is in front", [] {}, 0, 1},
        {"moving the back one last brings it in front", [&] { back->node()->SetAsLastSibling(); }, 1, 0},
        {"a group that does not block lets the tap through",
         [&] { back->node()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 0, 1},
        {"a non-interactable group swallows the tap",
         [&] {
             // Puts the front button on top again, so it would take the tap if the root's group
             // were ignored.
             front->node()->SetAsLastSibling();
             root->AddComponent<CanvasGroup>()->interactable = false;
         },
         0, 0},
        {"an inactive node is not hit",
         [&] {
             root->GetComponent<CanvasGroup>()->interactable = true;
             front->node()->SetActive(false);
         },
         0, 0},  // back still does not block, so nothing takes it
    };
    for (auto& s : steps) {
        // Counts start anew at each step, though the tree does not.
        backClicks = frontClicks = 0;
        s.arrange();
        engine.input().Tap(centre);
        engine.RunFrames(1);
        EXPECT_EQ(backClicks, s.wantBack) << s.what;
        EXPECT_EQ(frontClicks, s.wantFront) << s.what;
    }
}

// A query tells apart what is hit, which control would handle the press and whether it would act.
// A disabled button is still hit and still the handler, yet the press does not reach it, so hit
// alone does not show that a tap works.
TEST_F(EngineFixture, APressQueryTellsWhatAPressWouldReachAndWhetherAControlIsCovered) {
    struct Case {
        const char* what;
        std::function<void(Button*, Node* cover)> arrange;
        const char* hit;  // name of the node hit, or "" for none
        bool handledByButton, interactable, reaches;
    };
    std::vector<Case> cases{
        {"nothing over it", [](Button*, Node*) {}, "OK", true, true, true},
        {"a panel drawn over it", [](Button*, Node* cover) { cover->SetActive(true); }, "Cover", false, false, false},
        {"a panel over it that lets taps through",
         [](Button*, Node* cover) {
             cover->SetActive(true);
             cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         "OK", true, true, true},
        {"its group not interactable",
         [](Button* b, Node*) { b->node()->parent()->AddComponent<CanvasGroup>()->interactable = false; }, "OK", true,
         false, false},
        {"the button switched off", [](Button* b, Node*) { b->interactable = false; }, "OK", true, false, false},
        {"the button hidden", [](Button* b, Node*) { b->node()->SetActive(false); }, "", false, false, false},
    };
    for (const auto& c : cases) {
        Node* screen = engine.CreateNode("Screen");
        screen->Stretch();
        Button* ok = MakeButton(engine, "OK", screen);
        // A child that fills the button, used to check that asking about a part gives the same
        // answer as asking about the control.
        Node* caption = ok->node()->CreateChild("Caption");
        caption->Stretch();
        // Created inactive, so rows that do not switch it on run with nothing over the button.
        Node* cover = engine.CreateNode("Cover", nullptr, false);
        // A higher layer puts the cover over the button although the two have no parent in common.
        cover->drawLayer = 50;
        cover->Stretch();
        cover->AddComponent<Image>(Color{0, 0, 0, 120});
        c.arrange(ok, cover);
        PressQuery q = engine.input().QueryPress({360, 640});
        EXPECT_EQ(q.hit ? q.hit->name() : std::string(), c.hit) << c.what;
        EXPECT_EQ(q.handler == ok, c.handledByButton) << c.what;
        EXPECT_EQ(q.interactable, c.interactable) << c.what;
        EXPECT_EQ(q.Reaches(ok->node()), c.reaches) << c.what;
        EXPECT_EQ(q.Reaches(caption), c.reaches) << c.what << " (a part of the control)";
        // The driver looks the button up by path and must agree with the query.
        EXPECT_EQ(TestDriver(engine).CanTap("Screen/OK"), c.reaches) << c.what;
        // The next row uses the same names. Destruction waits for the end of a frame, so one frame
        // has to run or old and new nodes would stand side by side.
        screen->Destroy();
        cover->Destroy();
        engine.RunFrames(1);
    }
}

// The blocker's Image is fully transparent and still takes the tap: what counts is that it is
// there, not that it can be seen.
TEST_F(EngineFixture, ABlockingPanelOnAHigherLayerSwallowsTaps) {
    Button* b = MakeButton(engine, "button");
    int clicks = 0;
    b->onClick.Add(b, [&] { ++clicks; });
    Node* blocker = engine.CreateNode("blocker");
    blocker->drawLayer = 100;
    blocker->Stretch();
    blocker->AddComponent<Image>(Color::Clear());
    engine.input().Tap({360, 640});
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(engine.input().HitTest({360, 640}), blocker);
    // With the blocker off, the same tap clicks, which shows that nothing else was holding it
    // back.
    blocker->SetActive(false);
    engine.input().Tap({360, 640});
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

// Half the width is 100, so a point 90 to the side is inside. Turned by 90 degrees the box reaches
// 10 to the side and 100 up and down, and the same point misses. At half width it reaches 50, and
// 90 misses again.
TEST_F(EngineFixture, HitTestFollowsScaleAndRotation) {
    Node* n = engine.CreateNode("n");
    n->Place({0.5f, 0.5f}, {0, 0}, {200, 20});
    n->AddComponent<Image>();
    EXPECT_EQ(engine.input().HitTest({360 + 90, 640}), n);
    n->rotation = 90;  // now tall and thin
    EXPECT_EQ(engine.input().HitTest({360 + 90, 640}), nullptr);
    EXPECT_EQ(engine.input().HitTest({360, 640 + 90}), n);
    n->rotation = 0;
    n->localScale = {0.5f, 1};
    EXPECT_EQ(engine.input().HitTest({360 + 90, 640}), nullptr);
}

// A single load takes down the earlier scene's roots when the new one is activated, not when the
// load is asked for. A root marked to persist is left out of that teardown.
TEST_F(EngineFixture, SingleLoadReplacesScenesButKeepsPersistentRoots) {
    engine.scenes().RegisterScene("First", [&](Scene& s) {
        s.CreateRoot("keep")->AddComponent<Recorder>(&log, "keep");
        s.CreateRoot("drop")->AddComponent<Recorder>(&log, "drop");
    });
    engine.scenes().RegisterScene("Second", [&](Scene& s) { s.CreateRoot("second"); });
    ASSERT_TRUE(engine.scenes().LoadScene("First"));
    // Has to come before the next scene is activated, since that is when unmarked roots go.
    engine.DontDestroyOnLoad(engine.Find("keep"));

    auto op = engine.scenes().LoadSceneAsync("Second");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    engine.RunFrames(5);
    EXPECT_FALSE(op->isDone());
    // A held load stops at 0.9; the last tenth stands for the activation, so waiting for 1.0
    // without allowing it would not end.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(engine.Find("second"), nullptr) << "held activation keeps it out of the world";
    op->allowSceneActivation = true;
    // One frame is enough to swap the scenes and finish the teardown of the old one.
    engine.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(engine.Find("second"), nullptr);
    EXPECT_NE(engine.Find("keep"), nullptr);
    EXPECT_EQ(engine.Find("drop"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "drop.OnDestroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "keep.OnDestroy"), log.end());
    // The surviving root does not keep its first scene in the list.
    EXPECT_EQ(engine.scenes().LoadedSceneNames(), (std::vector<std::string>{"Second"}));
}

// Loads are served in the order asked. B allows its own activation but stands behind A, so holding
// A holds both; once A is let go, one frame completes the two.
TEST_F(EngineFixture, HeldLoadKeepsLaterLoadsWaitingAndAdditiveKeepsEarlierScenes) {
    engine.scenes().RegisterScene("A", [](Scene& s) { s.CreateRoot("a"); });
    engine.scenes().RegisterScene("B", [](Scene& s) { s.CreateRoot("b"); });
    auto a = engine.scenes().LoadSceneAsync("A", LoadSceneMode::eAdditive);
    auto b = engine.scenes().LoadSceneAsync("B", LoadSceneMode::eAdditive);
    a->allowSceneActivation = false;
    engine.RunFrames(3);
    EXPECT_FALSE(b->isDone());
    a->allowSceneActivation = true;
    engine.RunFrames(1);
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(b->isDone());
    EXPECT_NE(engine.Find("a"), nullptr);
    EXPECT_NE(engine.Find("b"), nullptr);
}

// An unknown name gives a null operation, so a caller must check it before setting
// allowSceneActivation.
TEST_F(EngineFixture, UnknownSceneIsReportedNotLoaded) {
    EXPECT_EQ(engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
}

TEST_F(EngineFixture, PauseResumeAndQuitReachActiveComponentsOnly) {
    struct Watcher : Component {
        std::vector<std::string>* log;
        // Keeps a pointer to the fixture's journal, which outlives the engine and its components.
        explicit Watcher(std::vector<std::string>* l) : log(l) {}
        void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { log->push_back("quit"); }
    };
    engine.CreateNode("on")->AddComponent<Watcher>(&log);
    engine.CreateNode("off", nullptr, false)->AddComponent<Watcher>(&log);
    engine.NotifyApplicationPause(true);
    engine.NotifyApplicationPause(true);  // already paused: no second call
    engine.NotifyApplicationPause(false);
    engine.NotifyApplicationQuit();
    // A second quit is dropped as well, so the journal holds one.
    engine.NotifyApplicationQuit();
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit"}));
}

// 600 frames of 1/60 s are ten seconds on both the engine's time and the wall clock. The clock
// counts in whole ticks, so a frame can be rounded there, and its tolerance is wider than that of
// the engine's own sum.
TEST_F(EngineFixture, FramesMoveTheManualClock) {
    DateTime before = clock->UtcNow();
    engine.RunFrames(600);
    EXPECT_NEAR((clock->UtcNow() - before).TotalSeconds(), 10.0, 1e-3);
    EXPECT_NEAR(engine.time(), 10.0, 1e-9);
}

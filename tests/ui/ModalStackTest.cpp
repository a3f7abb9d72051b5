/*
 * Checks the stack of modal screens: which one is on top, which are refreshed or asked to leave,
 * and when they fade, finish and ask for a save. The fixture registers three screens whose bodies
 * write their calls to a shared journal, and a listener adds an entry when the last screen goes.
 * Tests push, pop or exit through the manager, clear the journal before the step in question and
 * compare it afterwards. Stack changes take effect within the call, while fading and the final
 * deactivation need frames to run.
 */
#include "UiFixture.h"

#include "platform/Tween.h"

using namespace korvane;
using namespace korvane::testing;

namespace {

struct Payload : IModalPassedData {
    int value = 0;
};

class ModalStackTest : public UiFixture {
public:
    Modal* a = nullptr;
    Modal* b = nullptr;
    Modal* c = nullptr;
    int lastModalRemovals = 0;

protected:
    void SetUp() override {
        UiFixture::SetUp();
        a = MakeScreen("eSettings_Top", "A");
        b = MakeScreen("eSettings_Credits", "B");
        c = MakeScreen("eGenericMessage", "C");
        StartModalManager({a, b, c});
        // Added once the manager has been started. It writes to the same journal as the screens,
        // so the moment of the event can be compared with their own calls.
        modals->OnRemovingLastModal.Add(modals, [this] {
            ++lastModalRemovals;
            journal.push_back("OnRemovingLastModal");
        });
        // Drops whatever the start-up wrote, so each test begins with an empty journal.
        journal.clear();
    }
    RecordingBody* body(eModals m) { return bodies[m]; }
};

} // namespace

TEST_F(ModalStackTest, ScreensHideUntilPushedAndBecomeInteractableAfterTheirFade) {
    EXPECT_FALSE(a->node()->activeSelf());
    modals->PushModal(eModals::eSettings_Top);
    EXPECT_TRUE(a->node()->activeSelf());
    EXPECT_FALSE(a->group()->interactable);
    Frames(6);  // 0.1 s: half way
    EXPECT_FALSE(a->group()->interactable);
    // Sixteen frames in all, 0.27 s, take the screen past its 0.2 s fade. Until the fade ends the
    // screen is visible but does not respond.
    Frames(10);
    EXPECT_TRUE(a->group()->interactable);
    EXPECT_NEAR(a->group()->alpha, 1.0f, 0.011f);
    EXPECT_EQ(modals->topModal(), a);
}

TEST_F(ModalStackTest, PopRefreshesTheScreenBeneathWithItsOwnRecord) {
    auto record = std::make_shared<Payload>();
    record->value = 7;
    modals->PushModal(eModals::eSettings_Top, record);
    modals->PushModal(eModals::eSettings_Credits);
    Frames(15);
    modals->PopModal();
    EXPECT_EQ(modals->topModal(), a);
    // The push gave the first refresh and the return to the top gives the second. The second must
    // see the record that A was pushed with, although B was pushed later without one.
    EXPECT_EQ(body(eModals::eSettings_Top)->refreshes, 2);
    ASSERT_EQ(body(eModals::eSettings_Top)->dataSeenOnRefresh.size(), 2u);
    EXPECT_EQ(body(eModals::eSettings_Top)->dataSeenOnRefresh[1], record);
    EXPECT_EQ(body(eModals::eSettings_Top)->GetPassedInData<Payload>()->value, 7);
    // The popped screen only finishes once its fade has run out.
    EXPECT_TRUE(b->node()->activeSelf());
    EXPECT_EQ(body(eModals::eSettings_Credits)->actualDeactivates, 0);
    // A third of a second outlasts the 0.2 s fade. At its end the popped screen is switched off,
    // deactivated for real and lets go of its record.
    Frames(20);
    EXPECT_FALSE(b->node()->activeSelf());
    EXPECT_EQ(body(eModals::eSettings_Credits)->actualDeactivates, 1);
    EXPECT_EQ(body(eModals::eSettings_Credits)->dataPassedIn, nullptr);
    // A screen was left on the stack, so the event for the last one going must not have been
    // raised.
    EXPECT_EQ(lastModalRemovals, 0);
}

TEST_F(ModalStackTest, CompoundPops) {
    struct Case {
        const char* name;
        std::function<void(ModalManager&)> exit;
        std::vector<std::string> expectedJournal;
        // A pointer to a member, because the table is shared in form by all cases while the
        // screens belong to the running fixture. Null means that the stack should end up empty.
        Modal* ModalStackTest::*expectedTop;
    };
    std::vector<Case> cases = {
        {"PopModals(3) refreshes nobody and empties the stack once",
         [](ModalManager& m) { m.PopModals(3); },
         {"C.RequestDeactivate", "B.RequestDeactivate", "A.RequestDeactivate", "OnRemovingLastModal"},
         nullptr},
        {"PopModalUntil of a missing screen empties the stack",
         [](ModalManager& m) { m.PopModalUntil(eModals::eDaily_Top); },
         {"C.RequestDeactivate", "B.RequestDeactivate", "A.RequestDeactivate", "OnRemovingLastModal"},
         nullptr},
        {"PopModalUntil of a screen below refreshes only it",
         [](ModalManager& m) { m.PopModalUntil(eModals::eSettings_Top); },
         {"C.RequestDeactivate", "B.RequestDeactivate", "A.Refresh"},
         &ModalStackTest::a},
        {"ePopTwo refreshes only the screen left on top",
         [](ModalManager& m) { m.ExitModal(ExitDestination::ePopTwo, eModals::eNONE); },
         {"C.RequestDeactivate", "B.RequestDeactivate", "A.Refresh"},
         &ModalStackTest::a},
        {"PopAllModals refreshes nobody",
         [](ModalManager& m) { m.PopAllModals(); },
         {"C.RequestDeactivate", "B.RequestDeactivate", "A.RequestDeactivate", "OnRemovingLastModal"},
         nullptr},
        {"ReplaceTopModal swaps without refreshing the one beneath",
         [](ModalManager& m) { m.ReplaceTopModal(eModals::eSettings_Top); },
         {"C.RequestDeactivate"},
         &ModalStackTest::b},
    };
    for (auto& step : cases) {
        SCOPED_TRACE(step.name);
        // Clears what the previous case left and gives its fades half a second to finish, so each
        // case starts from the same three pushes: A, then B, then C on top.
        modals->PopAllModals();
        Frames(30);
        modals->PushModal(eModals::eSettings_Top);
        modals->PushModal(eModals::eSettings_Credits);
        modals->PushModal(eModals::eGenericMessage);
        Frames(15);
        // Cleared after the pushes, so the journal holds nothing but what the exit under test
        // causes.
        journal.clear();
        step.exit(*modals);
        EXPECT_EQ(journal, step.expectedJournal);
        // In the replacing case the screen asked for is A, which already lies at the bottom of the
        // stack. It stays there, so B is left on top once C has gone.
        EXPECT_EQ(modals->topModal(), step.expectedTop ? this->*step.expectedTop : nullptr);
    }
}

TEST_F(ModalStackTest, ForwardFromTheOnlyScreenLetsTheHubRefreshThenShowsTheNext) {
    modals->PushModal(eModals::eSettings_Top);
    Frames(15);
    journal.clear();
    modals->ExitModal(ExitDestination::eForward, eModals::eGenericMessage);
    // The stack is empty for a moment between the two screens. The listeners of the last removal
    // run in that gap, before the next screen is refreshed, so whatever they rebuild is ready
    // first.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.RequestDeactivate", "OnRemovingLastModal", "C.Refresh"}));
    EXPECT_EQ(modals->topModal(), c);
    EXPECT_EQ(lastModalRemovals, 1);
}

namespace {
// A hub widget that rebuilds its lists when the last screen goes.
class HubList : public Component {
public:
    int rebuilds = 0;
    // Points to a counter kept outside the component, so the count can still be read after the
    // list has been destroyed. It must be set before the event is first raised, as the handler
    // writes through it unchecked.
    int* rebuildsSeen = nullptr;
    void Start() override {
        // Registers with itself as the owner, which ties the subscription to the component's life.
        // The handler captures this and must not run after the component has gone.
        ModalManager::Instance()->OnRemovingLastModal.Add(this, [this] {
            ++rebuilds;
            ++*rebuildsSeen;
        });
    }
};
} // namespace

TEST_F(ModalStackTest, AHubListThatWentHearsNoMoreOfTheLastScreenGoing) {
    int rebuilds = 0;
    Node* hub = engine->CreateNode("Hub");
    auto* list = hub->AddComponent<HubList>();
    list->rebuildsSeen = &rebuilds;
    // Start has to run before the first pop, or the list would not be listening yet.
    Frames(1);
    modals->PushModal(eModals::eSettings_Top);
    Frames(15);
    modals->PopModal();
    EXPECT_EQ(rebuilds, 1);
    hub->Destroy();
    Frames(1);
    modals->PushModal(eModals::eSettings_Top);
    Frames(15);
    modals->PopModal();
    // The second emptying of the stack reaches the fixture's listener but no longer the destroyed
    // list, so this count stays at 1.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(lastModalRemovals, 2) << "the fixture's own listener still hears it";
}

namespace {
// A screen that slides its panel in and counts up a figure as it enters.
class SlidingBody : public RecordingBody {
public:
    float shown = 0;
    void RefreshOnEachEntry() override {
        RecordingBody::RefreshOnEachEntry();
        node()->anchoredPosition = {0, 200};
        Tweens::Move(node(), {0, 0}, 0.5f);
        Tweens::Value(this, 0, 42, 0.5f, [this](float v) { shown = v; });
    }
};
} // namespace

TEST_F(UiFixture, TweensAScreenStartsOnEntryKeepRunning) {
    Node* canvas = engine->CreateNode("Screens");
    canvas->Stretch();
    Node* panel = canvas->CreateChild("Sliding", false);
    panel->Stretch();
    panel->AddComponent<CanvasGroup>();
    auto* modal = panel->AddComponent<Modal>();
    modal->myModalNameAsString = "eSettings_Top";
    auto* body = panel->AddComponent<SlidingBody>();
    StartModalManager({modal});
    modals->PushModal(eModals::eSettings_Top);
    // Forty frames outlast both half second tweens. The position and the figure at their ends show
    // the body's tweens finished, and alpha and scale at 1 show the same for the modal's own
    // entry.
    Frames(40);
    EXPECT_FLOAT_EQ(panel->anchoredPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(body->shown, 42.0f);
    EXPECT_FLOAT_EQ(modal->group()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(panel->localScale.x, 1.0f);
}

TEST_F(ModalStackTest, PushesThatChangeNothing) {
    modals->PushModal(eModals::eSettings_Top);
    modals->PushModal(eModals::eSettings_Credits);
    journal.clear();
    modals->PushModal(eModals::eSettings_Top);  // already showing: stays where it is
    modals->PushModal(eModals::eDaily_Top);     // no such screen registered
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(modals->topModal(), b);
    // Neither push added an entry: the repeated one made no duplicate and the unknown one left no
    // gap.
    EXPECT_EQ(modals->activeModals().size(), 2u);
    // A pop of an empty stack changes nothing either.
    modals->PopAllModals();
    journal.clear();
    modals->PopModal();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ModalStackTest, EveryPushAndAnEmptyingPopAskForASave) {
    auto saveRequested = [this] { return userData->localSaveRequestedOrPostponed(); };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool asksForSave;
    };
    // The steps run in order on one stack, each starting from what the one before left: A, then A
    // and B, back to A, then empty. A push asks for a save even when its screen is unknown, and a
    // pop asks whenever the stack is empty afterwards, even if it was empty before.
    std::vector<Step> steps = {
        {"push", [this] { modals->PushModal(eModals::eSettings_Top); }, true},
        {"push of an unknown screen", [this] { modals->PushModal(eModals::eDaily_Top); }, true},
        {"push of a second screen", [this] { modals->PushModal(eModals::eSettings_Credits); }, true},
        {"pop leaving a screen", [this] { modals->PopModal(); }, false},
        {"pop emptying the stack", [this] { modals->PopModal(); }, true},
        {"pop of the empty stack", [this] { modals->PopModal(); }, true},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        userData->Update();  // the frame's save attempt clears the request
        userData->WaitForPendingSave();
        // A request left over from the step before would make the next check meaningless, so the
        // test stops here if one is still pending.
        ASSERT_FALSE(saveRequested());
        s.act();
        EXPECT_EQ(saveRequested(), s.asksForSave);
    }
}

TEST_F(ModalStackTest, APushDuringTheFadeOutKeepsTheScreen) {
    modals->PushModal(eModals::eSettings_Top);
    Frames(15);
    modals->PopModal();
    Frames(5);  // under 0.2 s later
    modals->PushModal(eModals::eSettings_Top);
    // Long enough for the interrupted fade-out to have ended. The count of zero shows that its
    // final deactivation was dropped, not just delayed, when the screen was pushed again.
    Frames(40);
    EXPECT_EQ(body(eModals::eSettings_Top)->actualDeactivates, 0);
    EXPECT_TRUE(a->node()->activeSelf());
    EXPECT_TRUE(a->group()->interactable);
    EXPECT_EQ(modals->topModal(), a);
}

TEST_F(ModalStackTest, NamesWithStraySpacesStillRegister) {
    Modal* spaced = MakeScreen("  eDaily_Top  ", "D");
    // The spaces around the name are ignored when it is matched, and a name that matches no screen
    // gives eINVALID.
    EXPECT_EQ(spaced->myModalName(), eModals::eDaily_Top);
    Modal* bogus = MakeScreen("eNot_A_Screen", "F");
    EXPECT_EQ(bogus->myModalName(), eModals::eINVALID);
}

TEST_F(ModalStackTest, GameRecordsPassThroughAsTheSameObject) {
    struct GameRecord {
        int id = 42;
    };
    auto record = std::make_shared<GameRecord>();
    // The record type has no base in common with Payload, so it takes this call instead of
    // PushModal.
    modals->PushModalWithRecord(eModals::eSettings_Top, record);
    EXPECT_EQ(body(eModals::eSettings_Top)->GetPassedInData<GameRecord>(), record);
    // Asking for a type other than the one that was passed gives null and not a wrongly cast
    // pointer.
    EXPECT_EQ(body(eModals::eSettings_Top)->GetPassedInData<Payload>(), nullptr);
}

TEST_F(ModalStackTest, ASecondManagerRemovesItself) {
    Node* n = engine->CreateNode("Another");
    // The reference is taken before the manager is added, because the node is destroyed in the
    // next frame. It then turns false, whereas the plain pointer would be left dangling.
    Ref<Node> second(n);
    n->AddComponent<ModalManager>();
    Frames(1);
    EXPECT_EQ(ModalManager::Instance(), modals);
    EXPECT_FALSE(second);
}

TEST_F(ModalStackTest, ScreensOfAnUnloadedInterfaceLeaveTheStackAndTheManagerStaysWithThem) {
    // The manager lives with its screens, not under the persistent managers' root.
    EXPECT_EQ(modals->node()->parent(), nullptr);
    modals->PushModal(eModals::eSettings_Top);
    modals->PushModal(eModals::eSettings_Credits);
    Frames(2);
    // Destroyed directly, without a pop. The manager must still take the screen off the stack and
    // out of its register, which leaves A on top.
    b->node()->Destroy();
    Frames(1);
    ASSERT_EQ(modals->activeModals().size(), 1u);
    EXPECT_EQ(modals->topModal(), a);
    EXPECT_EQ(modals->ModalFor(eModals::eSettings_Credits), nullptr);
    // Pushing or popping what is gone touches nothing freed.
    modals->PushModal(eModals::eSettings_Credits);
    EXPECT_EQ(modals->topModal(), a);
    modals->PopAllModals();
    EXPECT_TRUE(modals->noModals());
    // Losing B left A on the stack, so the event was raised once, by the call that emptied it.
    EXPECT_EQ(lastModalRemovals, 1);
}

TEST_F(UiFixture, AScreenPushedBeforeItWokeStillShowsAndKeepsItsScale) {
    Modal* late = MakeScreen("eSettings_Top", "Late");
    // Differs from the node's own scale of 1, so the later checks can tell whether the shrunken
    // size was taken for the screen's proper one.
    late->introScale = {0.5f, 0.5f};
    // Its canvas is off while the manager starts and while it is pushed: it has not woken.
    Node* canvas = late->node()->parent();
    canvas->SetActive(false);
    StartModalManager({late});
    modals->PushModal(eModals::eSettings_Top);
    // The test would prove nothing if the screen had already woken, so it stops here in that case.
    ASSERT_FALSE(late->awoken());
    canvas->SetActive(true);
    Frames(30);
    EXPECT_TRUE(late->node()->activeSelf());
    // The request made before waking is still in force afterwards, so the screen enters when its
    // canvas comes on and needs no second push.
    EXPECT_EQ(late->currentRequestState, Modal::eRequestState::eActivate);
    EXPECT_FLOAT_EQ(late->group()->alpha, 1.0f);
    EXPECT_TRUE(late->group()->interactable);
    EXPECT_FLOAT_EQ(late->referenceScale.x, 1.0f);
    EXPECT_FLOAT_EQ(late->node()->localScale.x, 1.0f);
}

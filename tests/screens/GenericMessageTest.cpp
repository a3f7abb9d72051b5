// The message box: a title and a message from whoever asks, left the way they asked.
#include "core/LogCapture.h"
#include "platform/Label.h"
#include "platform/TestDriver.h"
#include "screens/camp/Modal_GenericMessage.h"
#include "ui/UiFixture.h"

using namespace korvane;
using namespace korvane::testing;

namespace {
class GenericMessage : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Modal* beneath = MakeScreen("eSettings_Top", "Settings");
        Node* layer = engine->CreateNode("ModalLayer");
        layer->Stretch();
        Modal* message = BuildModal_GenericMessage(layer);
        // Stops before the manager is handed a null screen.
        ASSERT_NE(message, nullptr);
        StartModalManager({beneath, message});
    }
    std::string Shown(const std::string& path) const {
        Node* n = engine->Find("ModalLayer/eGenericMessage/Panel/" + path);
        // A missing node or label gives a readable marker, so a changed layout fails as a text
        // mismatch and not as a null dereference.
        return n && n->GetComponent<Label>() ? n->GetComponent<Label>()->text() : "<missing>";
    }
    bool Exit() {
        TestDriver driver(*engine);
        // Gives the box 15 frames to finish appearing before the tap.
        Frames(15);
        return driver.Tap("ModalLayer/eGenericMessage/Panel/Body/Buttons/SelectExit");
    }
};
} // namespace

TEST_F(GenericMessage, ShowsTheTitleAndMessageAndLeavesAsAsked) {
    struct Case {
        const char* what;
        ExitDestination exit;
        eModals destination;
        // Screens still open after the exit. Two are open before it, so popping one leaves 1 and
        // popping all leaves 0.
        size_t left;
        // Refreshes the settings screen gains from the exit: one if it is uncovered, none if it
        // closes as well.
        int beneathRefreshes;
    } cases[] = {
        {"pop one", ExitDestination::ePopOne, eModals::eNONE, 1, 1},
        {"pop all", ExitDestination::ePopAll, eModals::eNONE, 0, 0},
        {"pop until the screen beneath", ExitDestination::ePopUntil, eModals::eSettings_Top, 1, 1},
    };
    for (const auto& c : cases) {
        // Empties the stack, so what the previous case left open does not count towards this one.
        modals->PopAllModals();
        Frames(20);
        modals->PushModal(eModals::eSettings_Top);
        Frames(15);
        // Taken after the screen's own opening, so the difference covers only what leaving the
        // message causes.
        const int refreshes = bodies[eModals::eSettings_Top]->refreshes;
        // The case name is part of the text, so a message left over from the previous case would
        // not match.
        Modal_GenericMessage::OkMessage("Help", std::string(c.what) + "\n\nsecond paragraph", c.exit, c.destination);
        ASSERT_EQ(modals->topModal()->myModalName(), eModals::eGenericMessage) << c.what;
        EXPECT_EQ(Shown("HeaderArea/Header"), "Help") << c.what;
        EXPECT_EQ(Shown("Body/messageText"), std::string(c.what) + "\n\nsecond paragraph");
        ASSERT_TRUE(Exit()) << c.what;
        EXPECT_EQ(modals->activeModals().size(), c.left) << c.what;
        EXPECT_EQ(bodies[eModals::eSettings_Top]->refreshes - refreshes, c.beneathRefreshes) << c.what;
    }
}

TEST_F(GenericMessage, EachEntryShowsItsOwnMessage) {
    Modal_GenericMessage::OkMessage("First", "one", ExitDestination::ePopOne, eModals::eNONE);
    ASSERT_TRUE(Exit());
    // Lets the first box finish leaving, so the second call is a fresh entry of the same screen.
    Frames(20);
    Modal_GenericMessage::OkMessage("Second", "two", ExitDestination::ePopOne, eModals::eNONE);
    EXPECT_EQ(Shown("HeaderArea/Header"), "Second");
    EXPECT_EQ(Shown("Body/messageText"), "two");
}

TEST_F(GenericMessage, WithoutAModalManagerItOnlyWarns) {
    modals->node()->Destroy();
    // Destruction takes effect with the frame, so the manager is gone only after this.
    Frames(1);
    LogCapture logs;
    Modal_GenericMessage::OkMessage("Lost", "nobody to show it", ExitDestination::ePopOne, eModals::eNONE);
    EXPECT_TRUE(logs.HasWarningContaining("no modal manager to show the message"));
}

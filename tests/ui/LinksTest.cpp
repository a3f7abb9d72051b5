// The interface components' links to what they drive: destroying the target while the
// holder lives leaves the holder working without it (under AddressSanitizer a dangling link
// fails here).
#include "UiFixture.h"

#include "platform/Label.h"
#include "ui/HUDFullscreenFade.h"
#include "ui/RichTextTypewriter.h"

using namespace korvane;
using namespace korvane::testing;

TEST_F(UiFixture, InterfaceComponentsOutliveWhatTheyPointAt) {
    struct Case {
        const char* link;
        // Builds the holder and its target under `root`; returns the target node to destroy
        // and, through `use`, what the holder is then asked to do.
        std::function<Node*(Node* root, std::function<void()>& use)> build;
    };
    std::vector<Case> cases{
        {"RichTextTypewriter::sourceText, mid-text",
         [](Node* root, std::function<void()>& use) {
             Node* text = root->CreateChild("Text");
             text->Stretch();
             auto* typewriter = root->AddComponent<RichTextTypewriter>();
             typewriter->sourceText = text->AddComponent<Label>(std::string(400, 'x'));
             typewriter->TypeText();
             use = [typewriter] { typewriter->TypeText(); };
             return text;
         }},
        {"TextTyper::storyTypewriter",
         [](Node* root, std::function<void()>& use) {
             Node* story = root->CreateChild("Story");
             story->AddComponent<Label>("Ashfall");
             auto* typer = root->AddComponent<TextTyper>();
             typer->storyTypewriter = story->AddComponent<RichTextTypewriter>();
             use = [typer] { typer->TypeText(); };
             return story;
         }},
        {"TextSetter::objectToSetText",
         [](Node* root, std::function<void()>& use) {
             Node* target = root->CreateChild("Target");
             target->AddComponent<Label>();
             // Set before its first frame, which comes after the target has gone.
             Node* setterNode = root->CreateChild("Setter", false);
             auto* setter = setterNode->AddComponent<TextSetter>();
             setter->objectToSetText = target;
             setter->stringToSet = "Day 1";
             use = [setterNode] { setterNode->SetActive(true); };
             return target;
         }},
        {"Modal::modalHeaderText",
         [](Node* root, std::function<void()>& use) {
             Node* header = root->CreateChild("Header");
             root->AddComponent<CanvasGroup>();
             auto* modal = root->AddComponent<Modal>();
             modal->modalHeaderText = header->AddComponent<Label>();
             use = [modal] {
                 modal->OverrideModalHeaderText("Supply report");
                 modal->RequestActivate(nullptr);
             };
             return header;
         }},
        {"HUDFullscreenFade::fadePanel, mid-fade",
         [](Node* root, std::function<void()>& use) {
             Node* panel = root->CreateChild("Panel");
             panel->AddComponent<CanvasGroup>();
             auto* fade = root->AddComponent<HUDFullscreenFade>();
             fade->SetFadePanel(panel);
             fade->FadeToFull(1.0f);
             use = [fade] {
                 fade->FadeToFullThenBackToClear(0.2f);
                 EXPECT_TRUE(fade->IsClear() || fade->fadeRunning());
             };
             return panel;
         }},
        {"InputBlockManager::blockingObject",
         [this](Node* root, std::function<void()>& use) {
             InputBlockManager* block = inputBlock;
             Node* panel = block->blockingObject;
             use = [block] { block->BlockForTime(0.5f); };
             return panel;
         }},
    };
    for (const auto& c : cases) {
        Node* root = engine->CreateNode(c.link);
        root->Place({0.5f, 0.5f}, {0, 0}, {600, 400});
        std::function<void()> use;
        Node* target = c.build(root, use);
        Frames(3);
        target->Destroy();
        Frames(2);
        use();
        Frames(30);  // half a second of the holder's updates, sequences and draws
        EXPECT_FALSE(root->pendingDestroy()) << c.link;
        root->Destroy();
        Frames(1);
    }
}

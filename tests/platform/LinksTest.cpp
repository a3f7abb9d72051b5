// Links between objects: a widget that holds a node or a component it does not own must
// outlive it safely. Each case destroys the target while the holder lives and then uses the
// holder the way a frame or a screen would; under AddressSanitizer a dangling link fails here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"

using namespace korvane;

namespace {
struct LinksFixture : ::testing::Test {
    ScopedManualClock clock;
    Engine engine;
};
} // namespace

TEST_F(LinksFixture, RefReadsNullOnceItsTargetIsGoneAndConvertsLikeAPointer) {
    Node* n = engine.CreateNode("n");
    auto* image = n->AddComponent<Image>();
    Ref<Image> ref = image;
    Ref<Component> asBase = ref;
    Ref<Node> node = n;
    EXPECT_EQ(ref, image);
    EXPECT_EQ(asBase, image);
    Image* plain = ref;  // where a plain pointer is asked for
    EXPECT_EQ(plain, image);
    n->Destroy();
    EXPECT_TRUE(ref) << "destroyed at the end of the frame";
    engine.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(node);
    EXPECT_EQ(ref.get(), nullptr);
    ref = nullptr;
    EXPECT_FALSE(ref);
}

TEST_F(LinksFixture, WidgetsOutliveWhatTheyPointAt) {
    struct Case {
        const char* link;
        // Builds the holder and its target under `root`; returns the target node to destroy
        // and, through `use`, what the holder is then asked to do.
        std::function<Node*(Node* root, std::function<void()>& use)> build;
    };
    std::vector<Case> cases{
        {"Button::targetGraphic",
         [](Node* root, std::function<void()>& use) {
             auto* button = root->AddComponent<Button>();
             Node* face = root->CreateChild("Face");
             button->targetGraphic = face->AddComponent<Image>();
             use = [button] { button->interactable = false; };
             return face;
         }},
        {"Slider::fill and Slider::handle",
         [](Node* root, std::function<void()>& use) {
             auto* slider = root->AddComponent<Slider>();
             Node* parts = root->CreateChild("Parts");
             slider->fill = parts->CreateChild("Fill");
             slider->handle = parts->CreateChild("Handle");
             use = [slider] { slider->SetValue(0.7f); };
             return parts;
         }},
        {"ScrollView::content",
         [](Node* root, std::function<void()>& use) {
             auto* view = root->AddComponent<ScrollView>();
             Node* content = root->CreateChild("Content");
             content->size = {100, 900};
             view->content = content;
             use = [view] {
                 view->ScrollBy({0, 50});
                 view->SetNormalizedPosition({0, 1});
             };
             return content;
         }},
        {"InputField::textLabel and InputField::placeholder",
         [](Node* root, std::function<void()>& use) {
             auto* field = root->AddComponent<InputField>();
             Node* labels = root->CreateChild("Labels");
             field->textLabel = labels->CreateChild("Text")->AddComponent<Label>();
             field->placeholder = labels->CreateChild("Placeholder")->AddComponent<Label>("Name");
             use = [field] { field->SetText("Mara"); };
             return labels;
         }},
    };
    for (const auto& c : cases) {
        Node* root = engine.CreateNode(c.link);
        root->Place({0.5f, 0.5f}, {0, 0}, {300, 300});
        std::function<void()> use;
        Node* target = c.build(root, use);
        engine.RunFrames(2);
        target->Destroy();
        engine.RunFrames(1);
        use();
        engine.RunFrames(2);  // the holder's layout and draw run without its target
        EXPECT_FALSE(root->pendingDestroy()) << c.link;
        root->Destroy();
        engine.RunFrames(1);
    }
}

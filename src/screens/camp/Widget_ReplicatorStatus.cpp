/*
 * Shows one replicator's picture, name and state, and opens its status modal on a tap. The widget
 * stores only a UID; Update looks the replicator up in ReplicatorDB each time and rewrites the
 * picture and texts from what it finds. Build wires the controls, and ConnectReplicator must then
 * supply the UID.
 */
#include "screens/camp/Widget_ReplicatorStatus.h"

#include "audio/SoundManager.h"
#include "core/Utility_Assert.h"
#include "core/Utility_Timers.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "screens/camp/ReplicatorImageSelfUpdater.h"
#include "ui/FTUEHooks.h"
#include "ui/ModalManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/TimeSpanText.h"

namespace korvane {

void Widget_ReplicatorStatus::ConnectReplicator(const std::shared_ptr<Replicator>& replicator) {
    // Keeps the key rather than the pointer, so later updates follow whatever the database holds
    // under it. Null stores the invalid UID.
    _replicatorUID = replicator ? replicator->key() : Utility::kINVALID_UID;
    Update(0.0f);
}

// The UID is resolved first. If the lookup gives null, the invalid UID is stored in place of the
// one passed, so a replicator added later under that UID is not picked up.
void Widget_ReplicatorStatus::ConnectReplicator(const Guid& uid) { ConnectReplicator(ReplicatorDB::GetReplicatorByUID(uid)); }

std::string Widget_ReplicatorStatus::TimeFormatter(TimeSpan span) { return TimeSpanText::Short(span); }

void Widget_ReplicatorStatus::Update(float) {
    auto replicator = ReplicatorDB::GetReplicatorByUID(_replicatorUID);
    // A null replicator is passed on too, which clears the old picture.
    if (ReplicatorImageSelfUpdater* picture = replicatorImage.get()) picture->BindReplicator(replicator);
    Label* text = displayText.get();
    if (Label* n = nameText.get()) {
        static const char* kNames[] = {"hub.replicator.alpha", "hub.replicator.beta", "hub.replicator.gamma"};
        int slot = replicator ? replicator->replicatorName() : -1;
        // Names are clamped to the three-entry table: 0 is alpha, 1 is beta, and 2 or more is
        // gamma. No replicator gives -1 and a blank name, which must be tested before the array is
        // indexed.
        n->SetText(slot < 0 ? "" : Strings::Get(kNames[slot < 2 ? slot : 2]));
    }
    // Checked only after the picture and name are set, so a widget without a status label still
    // updates those.
    if (!text) return;
    if (!replicator) {
        text->SetText("");
        return;
    }
    switch (replicator->replicatorState()) {
    case Replicator::ReplicatorState::eIdle: text->SetText(Strings::Get("hub.replicator.idle")); break;
    case Replicator::ReplicatorState::eReplicating:
        // Rounded up, so the countdown never reads empty while time is left.
        text->SetText(TimeFormatter(Utility_Timers::RoundUpToSecond(replicator->replicationTimeRemaining())));
        break;
    case Replicator::ReplicatorState::eReadyForCollection: text->SetText(Strings::Get("hub.replicator.ready")); break;
    default:
        // A state added to the enum without a case above ends up here, with the widget's node name
        // in the message to help find it.
        Utility_Assert::Fail("Unhandled state ( " + EnumNameString(replicator->replicatorState()) +
                             " )in replicator status widget : " + node()->name());
        break;
    }
}

// The tutorial overlay is hidden before the modal is pushed. The replicator is looked up afresh,
// so the modal gets the current record, which may be null. Without a ModalManager nothing opens,
// but the sound still plays.
void Widget_ReplicatorStatus::SelectWidget() {
    FTUEHooks::HideFTUE(eFTUEOverlays::eMainBase4);
    if (ModalManager* modals = ModalManager::Instance())
        modals->PushModalWithRecord(eModals::eReplicator_Status, ReplicatorDB::GetReplicatorByUID(_replicatorUID));
    SoundManager::PlaySound(SoundManager::eSoundDefine::button_tools);
}

Widget_ReplicatorStatus* Widget_ReplicatorStatus::Build(Node* parent) {
    Node* root = parent->CreateChild("ReplicatorStatus", false);
    root->Stretch();
    auto* w = root->AddComponent<Widget_ReplicatorStatus>();
    Button* tap = Kit::TouchArea(root, "SelectWidget", "");
    // The handler holds a Ref and tests it at the time of the tap, so a reference that has become
    // null is skipped.
    Ref<Widget_ReplicatorStatus> self = w;
    tap->onClick.Add(self.get(), [self] {
        if (auto* s = self.get()) s->SelectWidget();
    });
    Image* picture = Kit::Picture(tap->node(), "Picture", "replicator_idle");
    picture->node()->SetAnchors({0, 0.5f}, {0, 0.5f});
    picture->node()->pivot = {0, 0.5f};
    picture->node()->anchoredPosition = {80, 0};
    picture->node()->size = {120, 120};
    auto* updater = picture->node()->AddComponent<ReplicatorImageSelfUpdater>();
    updater->image = picture;
    w->replicatorImage = updater;
    Label* name = Kit::Text(tap->node(), "Name", TextClass::eSubheader);
    name->node()->SetAnchors({0, 0.12f}, {1, 0.5f});
    // With the pivot on the right edge, the text ends 80 before the parent's right side and starts
    // at 220. In a parent 700 wide it covers 220 to 620, beside the picture at 80 to 200. The
    // status label uses the same numbers to line up.
    name->node()->size = {-300, 0};
    name->node()->pivot = {1, 0.5f};
    name->node()->anchoredPosition = {-80, 0};
    name->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    w->nameText = name;
    Label* status = Kit::Text(tap->node(), "Status", TextClass::eNumber);
    status->node()->SetAnchors({0, 0.5f}, {1, 0.9f});
    status->node()->size = {-300, 0};
    status->node()->pivot = {1, 0.5f};
    status->node()->anchoredPosition = {-80, 0};
    status->SetAlignment(Label::HAlign::eLeft, Label::VAlign::eMiddle);
    status->SetFontSizeMax(Theme::FontSize(TextClass::eHeader));
    w->displayText = status;
    root->SetActive(true);
    return w;
}

} // namespace korvane

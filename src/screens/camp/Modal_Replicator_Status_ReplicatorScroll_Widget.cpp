/*
 * Shows one replicator slot and keeps it current by polling. The widget stores the slot number,
 * not the replicator: each Update looks up whatever the slot holds, hands it to the picture if it
 * changed, and switches between title and timer. Build makes the parts and connects the touch area
 * to onSelected; BindReplicator has to follow, since the slot starts at -1.
 */
#include "screens/camp/Modal_Replicator_Status_ReplicatorScroll_Widget.h"

#include "core/Utility_Timers.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "rules/Replicator.h"
#include "rules/ReplicatorDB.h"
#include "screens/camp/ReplicatorImageSelfUpdater.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Strings.h"
#include "ui/widgets/TimeSpanDisplay.h"

namespace korvane {

// The slot is set first because replicator() reads it. Calling Update with zero seconds fills in
// the texts at once instead of at the next regular update.
void Modal_Replicator_Status_ReplicatorScroll_Widget::BindReplicator(int slot) {
    replicatorSlot = slot;
    if (ReplicatorImageSelfUpdater* picture = replicatorUpdatingImage.get()) picture->BindReplicator(replicator());
    Update(0.0f);
}

std::shared_ptr<Replicator> Modal_Replicator_Status_ReplicatorScroll_Widget::replicator() const {
    return ReplicatorDB::GetReplicatorBySlot(replicatorSlot);
}

void Modal_Replicator_Status_ReplicatorScroll_Widget::Update(float) {
    // Any slot other than 0 or 1 gets the gamma text, including the -1 of an unbound widget.
    _replicatiorName = replicatorSlot == 0 ? alphaText : replicatorSlot == 1 ? betaText : gammaText;
    auto rep = replicator();
    // The slot's replicator can be replaced under it (a save reloaded): follow it.
    if (ReplicatorImageSelfUpdater* picture = replicatorUpdatingImage.get())
        if (picture->boundReplicator() != rep) picture->BindReplicator(rep);
    // A slot without a replicator counts as idle and shows its name. So replicating is true only
    // when rep is set, which is why the timer can use rep without another check.
    const auto state = rep ? rep->replicatorState() : Replicator::ReplicatorState::eIdle;
    const bool replicating = state == Replicator::ReplicatorState::eReplicating;
    if (TimeSpanDisplay* timer = replicatorTimerText.get()) {
        timer->node()->SetActive(replicating);
        if (replicating) timer->UpdateText(Utility_Timers::RoundUpToSecond(rep->replicationTimeRemaining()));
    }
    if (Label* title = displayTitle.get()) {
        // Title and timer share one caption area, so they are switched in opposition and never
        // overlap.
        title->node()->SetActive(!replicating);
        title->SetText(state == Replicator::ReplicatorState::eReadyForCollection ? readyText : _replicatiorName);
    }
}

Modal_Replicator_Status_ReplicatorScroll_Widget* Modal_Replicator_Status_ReplicatorScroll_Widget::Build(Node* parent) {
    Node* root = parent->CreateChild("Replicator", false);
    root->Stretch();
    auto* w = root->AddComponent<Modal_Replicator_Status_ReplicatorScroll_Widget>();
    // The texts are fetched once here; Update only picks among them.
    w->alphaText = Strings::Get("hub.replicator.alpha");
    w->betaText = Strings::Get("hub.replicator.beta");
    w->gammaText = Strings::Get("hub.replicator.gamma");
    w->readyText = Strings::Get("replicator.ready");

    Button* tap = Kit::TouchArea(root, "SelectReplicator", "");
    tap->node()->Stretch();
    Node* card = Kit::Panel(tap->node(), "Panel", PanelStyle::eCard);
    card->Stretch();
    Image* picture = Kit::Picture(card, "Picture", "replicator_idle");
    picture->node()->SetAnchors({0.1f, 0.06f}, {0.9f, 0.72f});
    picture->node()->size = {0, 0};
    auto* updater = picture->node()->AddComponent<ReplicatorImageSelfUpdater>();
    updater->image = picture;
    w->replicatorUpdatingImage = updater;

    Node* caption = card->CreateChild("Caption");
    caption->SetAnchors({0.06f, 0.74f}, {0.94f, 0.95f});
    caption->size = {0, 0};
    Label* title = Kit::Text(caption, "Title", TextClass::eSubheader);
    title->SetColor(Theme::kBrass);
    w->displayTitle = title;
    w->replicatorTimerText = TimeSpanDisplay::Build(caption, "Timer", TextClass::eSubheader);

    tap->onClick.Add(w, [w] { w->onSelected.Invoke(w); });
    // Activated last, when the texts, the references and the tap handler are in place.
    root->SetActive(true);
    return w;
}

} // namespace korvane

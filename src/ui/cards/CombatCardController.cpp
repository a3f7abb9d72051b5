/*
 * Shows one card in a view whose parts were wired beforehand: the Connect methods fill in texts
 * and pictures, and the rest turns the card over, plays animations and keeps its proportions. Each
 * Connect method runs ConnectCommon first, which clears the marks of the previous card, then adds
 * what its type needs and settles the visible face. The wanted face and the face really shown are
 * kept apart, so that a flip can change sides midway. A skeletal gloat runs on its own layer, with
 * a sequence that hides it when its time is up.
 */
#include "ui/cards/CombatCardController.h"

#include <algorithm>

#include "content/CardDB.h"
#include "content/KorvaneUtility.h"
#include "platform/Animator.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/Skeleton.h"
#include "rules/InstanceCard.h"
#include "ui/cards/CombatCardAnimHandler.h"
#include "ui/cards/CombatCardControllerAnimInfoManager.h"
#include "ui/cards/CombatCardImageManager.h"
#include "ui/kit/Kit.h"

namespace korvane {

namespace {
// Hides the node when there is no sprite, so an empty slot does not stay visible as a blank image.
// A null image is ignored, which lets callers pass parts that a layout lacks.
void SetSprite(Image* image, std::shared_ptr<Sprite> sprite) {
    if (!image) return;
    image->sprite = std::move(sprite);
    image->node()->SetActive(image->sprite != nullptr);
}
// Calls SetActive only on a real change, so repeating a request for the same face does not switch
// nodes again.
void Show(const Ref<Node>& n, bool on) {
    if (Node* p = n.get(); p && p->activeSelf() != on) p->SetActive(on);
}
} // namespace

void CombatCardController::Awake() {
    if (Image* top = frontBackgroundImageOptionalFront.get()) top->color.a = 255;
    _showFrontDesired = true;
    // With no known face the early return in UpdateForShowFront_DesiredImmediate cannot apply, so
    // both faces are set at least once.
    _showFrontActual.reset();
    UpdateForShowFront_DesiredImmediate();
    // The layer stays active only until the first card is connected, because ConnectCommon stops
    // the gloat and hides it. skeletalAnimationShowing also asks for loaded data, so an active
    // layer alone does not count as a gloat.
    if (Node* layer = skeletalLayerOfCard.get()) layer->SetActive(true);
}

void CombatCardController::Layout() {
    // The card keeps its proportions inside whatever rect it is given.
    Node* m = motion.get();
    if (!m) return;
    Vec2 r = node()->RectSize();
    // Takes the largest rect of the card's proportions that fits. A rect of 400 by 300 has ratio
    // 1.33, above 0.8, so the height decides and the card is 240 by 300; one of 200 by 400 has
    // ratio 0.5, so the width decides and it is 200 by 250. The max keeps a zero height from
    // dividing by zero.
    Vec2 fit = r.x / std::max(1.0f, r.y) > kAspect ? Vec2{r.y * kAspect, r.y} : Vec2{r.x, r.x / kAspect};
    m->anchorMin = m->anchorMax = {0.5f, 0.5f};
    m->pivot = {0.5f, 0.5f};
    m->size = fit;
    // Skeletal gloats are drawn for a card of the pictures' own size.
    if (Node* layer = skeletalLayerOfCard.get()) {
        // The pictures are 300 high, so a card fitted to a height of 150 gives a scale of 0.5.
        float k = fit.y / 300.0f;
        layer->localScale = {k, k};
    }
}

void CombatCardController::Update(float) {
    // The description shows only where it can be read whole: on a card wide enough, and
    // when it fits its lines at the smallest size allowed.
    Label* f = flavorText.get();
    Node* m = motion.get();
    if (!f || !m) return;
    const Vec2 size = m->RectSize();
    // The fit is measured again only when the card's size or the text has changed, since this runs
    // on each update. The size remembered at the start is negative, so the first pass does
    // measure.
    if (size == _flavorCheckedAt && f->text() == _flavorCheckedText) return;
    _flavorCheckedAt = size;
    _flavorCheckedText = f->text();
    // The order matters for cost: the text is laid out by Refresh only when the card is wide
    // enough and there is something to show.
    bool readable = size.x >= kFlavorMinWidth && !f->text().empty() && f->Refresh();
    if (f->node()->activeSelf() != readable) f->node()->SetActive(readable);
}

// The collections come first, so a card they hold is shown in its current state. The held card
// serves only while its key still matches the connected one.
std::shared_ptr<InstanceCard> CombatCardController::connectedInstanceCard() const {
    if (auto c = CardDB::GetInstanceCard(_connectedItem)) return c;
    return _heldCard && _heldCard->key() == _connectedItem ? _heldCard : nullptr;
}

// The choice follows the type of the view, not that of the card, because the layout has only the
// parts of its own type. A troop connected this way shows no tool; call ConnectTroop to pass one.
void CombatCardController::ConnectInstanceCard(const std::shared_ptr<InstanceCard>& card) {
    switch (cardType) {
    case CardType::Troop: ConnectTroop(card, nullptr); break;
    case CardType::Ashgrid: ConnectAshgrid(card); break;
    case CardType::Tool: ConnectTool(card); break;
    case CardType::Supplies: ConnectSupplies(card); break;
    case CardType::Schematic: ConnectSchematic(card); break;
    case CardType::Story: ConnectStory(card); break;
    default:
        Utility::DebugWarning("CombatCardController", "a card view without a card type cannot show a card");
        break;
    }
}

void CombatCardController::HideExtras() {
    if (Image* i = suitImage.get()) SetSprite(i, nullptr);
    if (Image* i = frontLeftStripImage.get()) SetSprite(i, nullptr);
    if (Image* i = leaderbadgeImage.get()) SetSprite(i, nullptr);
    // The tool and the hit points each sit on a plate, so it is the parent that is hidden; hiding
    // only the child would leave an empty plate on the card.
    if (Image* i = toolImage.get()) i->node()->parent()->SetActive(false);
    if (Label* hp = hitPointsText.get()) hp->node()->parent()->SetActive(false);
}

// The part shared by all the Connect methods. It stops a gloat still running for the previous
// card, stores the new link, fills in the name, description and pictures, and hides the extras
// last, so the caller must switch on its own extras after this returns.
void CombatCardController::ConnectCommon(const std::shared_ptr<InstanceCard>& card) {
    StopExisitingSkeletalAnimation();
    // A null card drops the link and ends here; the callers then skip their own parts too and only
    // settle the face.
    if (!card) {
        _connectedItem = Utility::kINVALID_UID;
        _heldCard.reset();
        return;
    }
    _connectedItem = card->key();
    // Holding the card keeps it available to connectedInstanceCard after it has left the
    // collections.
    _heldCard = card;
    auto* images = CombatCardImageManager::Instance();
    if (Label* n = nameText.get()) Kit::SetPlainText(n, card->specificName());
    if (Label* f = flavorText.get()) Kit::SetPlainText(f, card->baseDescription());
    if (Image* art = frontBackgroundImage.get())
        art->sprite = images ? images->GetFrontSprite(*card) : CombatCardImageManager::SpriteByName(card->imagename(), true);
    // The top layer is optional: a missing one gives null instead of the fallback picture, and
    // SetSprite then hides its node.
    if (Image* top = frontBackgroundImageOptionalFront.get())
        SetSprite(top, images ? images->GetFrontSpriteOptionalTop(*card)
                              : CombatCardImageManager::SpriteByName(card->imagetoplayername(), false));
    HideExtras();
}

void CombatCardController::ShowSuitArt(const InstanceCard& card) {
    auto* images = CombatCardImageManager::Instance();
    if (!images) return;
    SetSprite(suitImage.get(), images->GetSuitSprite(cardType, card.suit()));
    SetSprite(frontLeftStripImage.get(), images->GetLeftSideBarSprite(cardType, card.suit()));
}

void CombatCardController::ConnectTroop(const std::shared_ptr<InstanceCard>& troop,
                                        const std::shared_ptr<InstanceCard>& tool) {
    ConnectCommon(troop);
    if (troop) {
        if (Label* r = rankText.get()) r->SetText(KorvaneUtility::RankToString(troop->rank()));
        ShowSuitArt(*troop);
        // GetLeaderbadgeSprite looks only at type and suit, so whether the troop is a leader has
        // to be tested here. HideExtras has already removed the badge for the others.
        if (auto* images = CombatCardImageManager::Instance(); images && troop->isLeader())
            SetSprite(leaderbadgeImage.get(), images->GetLeaderbadgeSprite(CardType::Troop, troop->suit()));
        if (Image* t = toolImage.get(); t && tool) {
            t->sprite = CombatCardImageManager::SpriteByName(tool->imagename(), true);
            t->node()->parent()->SetActive(true);
        }
    }
    UpdateForShowFront_DesiredImmediate();
}

void CombatCardController::ConnectAshgrid(const std::shared_ptr<InstanceCard>& card) {
    ConnectCommon(card);
    if (card) {
        if (Label* r = rankText.get()) r->SetText(KorvaneUtility::RankToString(card->rank()));
        ShowSuitArt(*card);
        // Starts from the card's base value; a fight calls SetHitPoints again as the number
        // changes.
        SetHitPoints(card->baseHitPoints());
    }
    UpdateForShowFront_DesiredImmediate();
}

void CombatCardController::SetHitPoints(int hitPoints) {
    Label* hp = hitPointsText.get();
    if (!hp) return;
    // Damage beyond the last point shows as 0: a value of -3 is written as "0".
    hp->SetText(std::to_string(std::max(0, hitPoints)));
    hp->node()->parent()->SetActive(true);
}

void CombatCardController::ConnectTool(const std::shared_ptr<InstanceCard>& card) {
    ConnectCommon(card);
    if (card)
        if (Label* r = rankText.get()) r->SetText(KorvaneUtility::RankToString(card->rank()));
    UpdateForShowFront_DesiredImmediate();
}

void CombatCardController::ConnectSupplies(const std::shared_ptr<InstanceCard>& card) {
    ConnectCommon(card);
    // The corner that carries the rank on other cards shows the supply value here.
    if (card)
        if (Label* r = rankText.get()) r->SetText(std::to_string(card->supplyValue()));
    UpdateForShowFront_DesiredImmediate();
}

void CombatCardController::ConnectSchematic(const std::shared_ptr<InstanceCard>& card) {
    ConnectCommon(card);
    if (card)
        if (Label* r = rankText.get()) r->SetText(KorvaneUtility::RankToString(card->rank()));
    UpdateForShowFront_DesiredImmediate();
}

void CombatCardController::ConnectStory(const std::shared_ptr<InstanceCard>& card) {
    ConnectCommon(card);
    UpdateForShowFront_DesiredImmediate();
}

void CombatCardController::RequestShowFrontImmediate(bool showTheFront) {
    _showFrontDesired = showTheFront;
    UpdateForShowFront_DesiredImmediate();
}

// Only records the wish; the faces change at the next FlipPointReached. Until then showingFront
// already gives the new side while frontShown still gives the old one. Connecting a card in
// between also applies the wish at once.
void CombatCardController::RequestShowFrontOnNextFlipTag(bool showTheFront) { _showFrontDesired = showTheFront; }

void CombatCardController::FlipPointReached() { UpdateForShowFront_DesiredImmediate(); }

// Brings faces and glows in line with the wanted side. The glows are switched with their face, so
// those of the hidden side cannot shine through.
void CombatCardController::UpdateForShowFront_DesiredImmediate() {
    if (_showFrontActual && *_showFrontActual == _showFrontDesired) return;
    const bool front = _showFrontDesired;
    Show(frontOfCard, front);
    Show(backOfCard, !front);
    for (auto& g : frontOfCardGlows) Show(g, front);
    for (auto& g : backOfCardGlows) Show(g, !front);
    _showFrontActual = front;
}

float CombatCardController::TriggerAnimation(eCombatCardAnimation anim) { return TriggerAnimation(int(anim)); }

// Returns a length even when there is no animator, so callers can wait on the result either way.
// Without the info manager the length is 1 s, the same as for a number without a clip.
float CombatCardController::TriggerAnimation(int anim) {
    if (Animator* a = animationController.get()) {
        // The number is set before the trigger, so it is in place when the change is taken up.
        a->SetInteger(CombatCardAnimHandler::kDesiredAnimationParameter, anim);
        a->SetTrigger(CombatCardAnimHandler::kChangeTrigger);
    }
    auto* info = CombatCardControllerAnimInfoManager::Instance();
    return info ? info->GetLength(anim) : 1.0f;
}

// Returns 0 when the view has no skeletal layer or no card. An image name of "boss" leads to the
// resource "GLOAT_boss_SkeletonData", as ShowSkeletalAnimation adds the ending.
float CombatCardController::ShowSkeletalGloatAnimation() {
    auto card = connectedInstanceCard();
    if (!skeletalLayerOfCard || !card) return 0.0f;
    return ShowSkeletalAnimation("GLOAT_" + card->imagename());
}

float CombatCardController::ShowSkeletalAnimation(const std::string& name) {
    // The old monitor has to be stopped first, or it would wake during the new gloat and hide it.
    StopExisitingSkeletalAnimation();
    if (name.empty()) return 0.0f;
    auto data = Resources::LoadSkeletonData(name + "_SkeletonData");
    // Without skeleton data a numbered animation of the whole card stands in for the gloat, chosen
    // by suit, and its length is returned instead.
    if (!data) {
        auto card = connectedInstanceCard();
        return TriggerAnimation(CombatCardControllerAnimInfoManager::FallbackAnimationBySuit(card.get()));
    }
    SkeletonAnimation* player = skeletalLayerController.get();
    if (!player) return 0.0f;
    player->SetData(data);
    player->ResetPose();
    TrackEntry* entry = player->SetAnimation(0, "animation", true);
    // Leaves before the layer is shown and the monitor started, so a failed start leaves the layer
    // hidden.
    if (!entry || !entry->animation) return 0.0f;
    const float duration = entry->animation->duration;
    if (Node* layer = skeletalLayerOfCard.get()) layer->SetActive(true);
    _skeletalMonitor = StartSequence(MonitorSkeletal(duration));
    return duration;
}

// The player and layer are looked up after the wait, not before it, because they may be gone by
// the time it ends.
Sequence CombatCardController::MonitorSkeletal(float seconds) {
    co_await Seconds{seconds};
    if (SkeletonAnimation* player = skeletalLayerController.get()) player->SetEmptyAnimation(0);
    if (Node* layer = skeletalLayerOfCard.get()) layer->SetActive(false);
}

void CombatCardController::StopExisitingSkeletalAnimation() {
    StopSequence(_skeletalMonitor);
    if (SkeletonAnimation* player = skeletalLayerController.get()) player->ClearTracks();
    if (Node* layer = skeletalLayerOfCard.get()) layer->SetActive(false);
}

bool CombatCardController::skeletalAnimationShowing() const {
    Node* layer = skeletalLayerOfCard.get();
    SkeletonAnimation* player = skeletalLayerController.get();
    return layer && layer->activeSelf() && player && player->data();
}

void CombatCardController::CardSelected() { onCardSelected.Invoke(this); }

} // namespace korvane

#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CardEnums.h"
#include "core/Guid.h"
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/Event.h"
#include "ui/cards/CombatCardAnimation.h"

namespace korvane {

class Animator;
class Button;
class Image;
class InstanceCard;
class Label;
class SkeletonAnimation;
class CombatCardAnimHandler;

// The view of one card, used by every screen that shows a card: the card's picture in the
// layout of its type, its front and its back, numbered animations (flips, combat moves) and,
// for a machine, a skeletal gloat. Made by the card template manager; the screen that made
// it owns it and destroys it when it deactivates.
class CombatCardController : public Component {
public:
    // The card proportions every card view keeps (its pictures are 240 by 300).
    static constexpr float kAspect = 0.8f;
    // Below this width (logical pixels) the description is not shown: it could not be read.
    static constexpr float kFlavorMinWidth = 300.0f;

    CardType cardType = CardType::INVALID;

    Ref<Node> motion;  // what the animations move: both faces
    Ref<Node> frontOfCard, backOfCard;
    std::vector<Ref<Node>> frontOfCardGlows, backOfCardGlows;
    Ref<Image> frontBackgroundImage;
    Ref<Image> frontBackgroundImageOptionalFront;
    Ref<Image> frontLeftStripImage, suitImage, leaderbadgeImage, toolImage;
    Ref<Label> nameText, flavorText, rankText;
    Ref<Label> hitPointsText;  // machines: the hit points left
    Ref<Node> skeletalLayerOfCard;
    Ref<SkeletonAnimation> skeletalLayerController;
    Ref<CombatCardAnimHandler> myAnimHandler;
    Ref<Animator> animationController;
    Ref<Button> button;

    // Raised with the view when the card is tapped.
    Event<CombatCardController*> onCardSelected;

    Guid connectedItem() const { return _connectedItem; }
    // The card shown, looked up in the collections (or the card it was given, when no
    // collection holds it any longer: a revealed supply crate).
    std::shared_ptr<InstanceCard> connectedInstanceCard() const;

    void ConnectInstanceCard(const std::shared_ptr<InstanceCard>& instanceCard);
    void ConnectTroop(const std::shared_ptr<InstanceCard>& troopInstanceCard,
                      const std::shared_ptr<InstanceCard>& connectedTool = nullptr);
    void ConnectAshgrid(const std::shared_ptr<InstanceCard>& card);
    void ConnectTool(const std::shared_ptr<InstanceCard>& card);
    void ConnectSupplies(const std::shared_ptr<InstanceCard>& card);
    void ConnectSchematic(const std::shared_ptr<InstanceCard>& card);
    void ConnectStory(const std::shared_ptr<InstanceCard>& card);
    // A machine's hit points as the fight leaves them.
    void SetHitPoints(int hitPoints);

    bool showingFront() const { return _showFrontDesired; }
    bool frontShown() const { return _showFrontActual.value_or(true); }
    void RequestShowFrontImmediate(bool showTheFront);
    void RequestShowFrontOnNextFlipTag(bool showTheFront);
    void FlipPointReached();
    void UpdateForShowFront_DesiredImmediate();

    // Plays a numbered animation; returns its length in seconds.
    float TriggerAnimation(eCombatCardAnimation desiredAnimation);
    float TriggerAnimation(int desiredAnimation);
    float ShowSkeletalAnimation(const std::string& animationName);
    float ShowSkeletalGloatAnimation();
    void StopExisitingSkeletalAnimation();
    bool skeletalAnimationShowing() const;

    void CardSelected();

    void Awake() override;
    void Update(float deltaSeconds) override;
    void Layout() override;
    std::string TypeName() const override { return "CombatCardController"; }

private:
    void ConnectCommon(const std::shared_ptr<InstanceCard>& card);
    void ShowSuitArt(const InstanceCard& card);
    void HideExtras();
    Sequence MonitorSkeletal(float seconds);

    Guid _connectedItem;
    std::shared_ptr<InstanceCard> _heldCard;
    bool _showFrontDesired = true;
    std::optional<bool> _showFrontActual;
    SequenceHandle _skeletalMonitor;
    Vec2 _flavorCheckedAt{-1, -1};
    std::string _flavorCheckedText;
};

} // namespace korvane

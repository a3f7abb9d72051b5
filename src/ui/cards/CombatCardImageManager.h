#pragma once
#include <memory>
#include <string>

#include "core/CardEnums.h"
#include "platform/Manager.h"

namespace korvane {

class InstanceCard;
class Sprite;

// The art that card views put around a card's own picture: suit marks, side strips and
// leader badges of troops and machines, by suit (Melee, Tank, Support, Ranged); and the
// card's picture itself, with the fallback image when it is missing.
class CombatCardImageManager : public Manager {
public:
    static CombatCardImageManager* Instance() { return ManagerInstance<CombatCardImageManager>::Instance(); }

    // Assigned in the scene; each left empty takes the game's own art on creation.
    std::shared_ptr<Sprite> troopSuitImageMelee, troopSuitImageTank, troopSuitImageSupport, troopSuitImageRanged;
    std::shared_ptr<Sprite> korvaneSuitImageMelee, korvaneSuitImageTank, korvaneSuitImageSupport, korvaneSuitImageRanged;
    std::shared_ptr<Sprite> troopSuitLeftBorderMelee, troopSuitLeftBorderTank, troopSuitLeftBorderSupport,
        troopSuitLeftBorderRanged;
    std::shared_ptr<Sprite> korvaneSuitLeftBorderMelee, korvaneSuitLeftBorderTank, korvaneSuitLeftBorderSupport,
        korvaneSuitLeftBorderRanged;
    std::shared_ptr<Sprite> troopLeaderBadgeMelee, troopLeaderBadgeTank, troopLeaderBadgeSupport,
        troopLeaderBadgeRanged;

    // Troops and machines only; null for any other type.
    std::shared_ptr<Sprite> GetSuitSprite(CardType cardType, Suit suit) const;
    std::shared_ptr<Sprite> GetSuitSprite(const InstanceCard& card) const;
    std::shared_ptr<Sprite> GetLeftSideBarSprite(CardType cardType, Suit suit) const;
    std::shared_ptr<Sprite> GetLeftSideBarSprite(const InstanceCard& card) const;
    // Troops only.
    std::shared_ptr<Sprite> GetLeaderbadgeSprite(CardType cardType, Suit suit) const;
    std::shared_ptr<Sprite> GetLeaderbadgeSprite(const InstanceCard& card) const;
    // The card's picture, or the fallback image when it is missing.
    std::shared_ptr<Sprite> GetFrontSprite(const InstanceCard& card) const;
    // The layer over the picture, or null when the card has none (no fallback).
    std::shared_ptr<Sprite> GetFrontSpriteOptionalTop(const InstanceCard& card) const;

    // A picture by name through the image manager (with its fallback when asked), or,
    // before there is one, from the resources with the game's own fallback card.
    static std::shared_ptr<Sprite> SpriteByName(const std::string& name, bool fallbackIfNull);

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "CombatCardImageManager"; }

private:
    bool _registered = false;
};

} // namespace korvane

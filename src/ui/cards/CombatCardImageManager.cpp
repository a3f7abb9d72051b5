/*
 * Supplies the pictures of a card view: the marks, side strips and badges chosen by type and suit,
 * and the card's own art found by name. Awake fills the slots that the scene left empty, and the
 * getters then only select among them. The getters that take a card pass its type and suit to the
 * ones that take these directly. SpriteByName is static, so card art can be found even before this
 * manager exists.
 */
#include "ui/cards/CombatCardImageManager.h"

#include "platform/Resources.h"
#include "rules/InstanceCard.h"
#include "platform/ImageManager.h"

namespace korvane {

namespace {
// A sprite already assigned in the scene is kept; only an empty slot loads the named one.
void Default(std::shared_ptr<Sprite>& slot, const std::string& name) {
    if (!slot) slot = Resources::LoadSprite(name);
}
template <class T>
const T& BySuit(Suit s, const T& melee, const T& tank, const T& support, const T& ranged) {
    switch (s) {
    case Suit::Melee: return melee;
    case Suit::Tank: return tank;
    case Suit::Support: return support;
    case Suit::Ranged: return ranged;
    }
    // Reached only by a value outside the four named suits, which then takes the melee picture.
    return melee;
}
} // namespace

void CombatCardImageManager::Awake() {
    _registered = RegisterSingle(this, "CombatCardImageManager");
    if (!_registered) return;
    // The five tables below follow this order of suits, because one index picks both the name and
    // the slot. For i = 1 the names are "suit_troop_tank", "suit_korvane_tank",
    // "border_troop_tank", "border_korvane_tank" and "leaderbadge_tank". A new suit needs an entry
    // in each table, a higher loop bound and a case in BySuit.
    const char* suits[] = {"melee", "tank", "support", "ranged"};
    std::shared_ptr<Sprite>* troopSuit[] = {&troopSuitImageMelee, &troopSuitImageTank, &troopSuitImageSupport,
                                            &troopSuitImageRanged};
    std::shared_ptr<Sprite>* korvaneSuit[] = {&korvaneSuitImageMelee, &korvaneSuitImageTank, &korvaneSuitImageSupport,
                                              &korvaneSuitImageRanged};
    std::shared_ptr<Sprite>* troopBorder[] = {&troopSuitLeftBorderMelee, &troopSuitLeftBorderTank,
                                              &troopSuitLeftBorderSupport, &troopSuitLeftBorderRanged};
    std::shared_ptr<Sprite>* korvaneBorder[] = {&korvaneSuitLeftBorderMelee, &korvaneSuitLeftBorderTank,
                                                &korvaneSuitLeftBorderSupport, &korvaneSuitLeftBorderRanged};
    std::shared_ptr<Sprite>* badge[] = {&troopLeaderBadgeMelee, &troopLeaderBadgeTank, &troopLeaderBadgeSupport,
                                        &troopLeaderBadgeRanged};
    for (int i = 0; i < 4; ++i) {
        const std::string s = suits[i];
        Default(*troopSuit[i], "suit_troop_" + s);
        Default(*korvaneSuit[i], "suit_korvane_" + s);
        Default(*troopBorder[i], "border_troop_" + s);
        Default(*korvaneBorder[i], "border_korvane_" + s);
        Default(*badge[i], "leaderbadge_" + s);
    }
}

void CombatCardImageManager::OnDestroy() {
    if (_registered) UnregisterSingle(this, "CombatCardImageManager");
}

std::shared_ptr<Sprite> CombatCardImageManager::GetSuitSprite(CardType t, Suit s) const {
    if (t == CardType::Troop)
        return BySuit(s, troopSuitImageMelee, troopSuitImageTank, troopSuitImageSupport, troopSuitImageRanged);
    if (t == CardType::Ashgrid)
        return BySuit(s, korvaneSuitImageMelee, korvaneSuitImageTank, korvaneSuitImageSupport, korvaneSuitImageRanged);
    // Null is a normal answer for the other types; SetSprite in the card view hides the image for
    // it.
    return nullptr;
}

std::shared_ptr<Sprite> CombatCardImageManager::GetLeftSideBarSprite(CardType t, Suit s) const {
    if (t == CardType::Troop)
        return BySuit(s, troopSuitLeftBorderMelee, troopSuitLeftBorderTank, troopSuitLeftBorderSupport,
                      troopSuitLeftBorderRanged);
    if (t == CardType::Ashgrid)
        return BySuit(s, korvaneSuitLeftBorderMelee, korvaneSuitLeftBorderTank, korvaneSuitLeftBorderSupport,
                      korvaneSuitLeftBorderRanged);
    return nullptr;
}

// Gives the badge for the suit whether or not the troop leads; the caller has to ask isLeader
// first, as ConnectTroop does.
std::shared_ptr<Sprite> CombatCardImageManager::GetLeaderbadgeSprite(CardType t, Suit s) const {
    if (t != CardType::Troop) return nullptr;
    return BySuit(s, troopLeaderBadgeMelee, troopLeaderBadgeTank, troopLeaderBadgeSupport, troopLeaderBadgeRanged);
}

std::shared_ptr<Sprite> CombatCardImageManager::GetSuitSprite(const InstanceCard& c) const {
    return GetSuitSprite(c.cardtype(), c.suit());
}
std::shared_ptr<Sprite> CombatCardImageManager::GetLeftSideBarSprite(const InstanceCard& c) const {
    return GetLeftSideBarSprite(c.cardtype(), c.suit());
}
std::shared_ptr<Sprite> CombatCardImageManager::GetLeaderbadgeSprite(const InstanceCard& c) const {
    return GetLeaderbadgeSprite(c.cardtype(), c.suit());
}

// Asks for the fallback because a card without its main picture would show an empty face, whereas
// the layer on top may simply be absent.
std::shared_ptr<Sprite> CombatCardImageManager::GetFrontSprite(const InstanceCard& c) const {
    return SpriteByName(c.imagename(), true);
}

std::shared_ptr<Sprite> CombatCardImageManager::GetFrontSpriteOptionalTop(const InstanceCard& c) const {
    return SpriteByName(c.imagetoplayername(), false);
}

std::shared_ptr<Sprite> CombatCardImageManager::SpriteByName(const std::string& name, bool fallbackIfNull) {
    // When the image manager exists its answer is final, even if it is null; the steps below run
    // only without it.
    if (ImageManager* images = ImageManager::Instance()) return images->GetSpriteByName(name, fallbackIfNull);
    if (!name.empty())
        if (auto s = Resources::LoadSprite(name)) return s;
    // A caller that can do without the picture leaves here without a warning, so cards that have
    // no top layer do not fill the log.
    if (!fallbackIfNull) return nullptr;
    // An empty name and a name that failed to load end in the same fallback but are reported
    // differently, which tells a card without an image name from one whose file is missing.
    Utility::DebugWarning(name.empty() ? "spriteResourceName is empty, falling back"
                                       : "Card references missing image : " + name);
    return Resources::LoadSprite("card_fallback");
}

} // namespace korvane

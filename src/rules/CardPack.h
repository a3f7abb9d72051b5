#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Guid.h"
#include "state/StoredText.h"

namespace korvane {

class BaseCard;
class FixedOrderReader;
class CardPackConfiguration;
class InstanceCard;

// A batch of new cards opened one by one. Its cards wait in the unrevealed collection
// until they are revealed; a pack not fully opened stays pending in the player's store.
// Its stored text holds while its two lists are the ones it was made from (they are open to
// change by anyone).
class CardPack : public StoredTextHolder {
public:
    static constexpr const char* kJSONKey_Key = "key";
    static constexpr const char* kJSONKey_RevealedList = "revealedList";
    static constexpr const char* kJSONKey_RemainingList = "remainingList";

    CardPack();

    Guid key() const { return _key; }

    std::vector<Guid> revealedCardsInPack;
    std::vector<Guid> cardsRemainingInPack;

    // One card from each pool of the recipe; the last slot's card comes first.
    // Null for a recipe name that is not registered.
    static std::shared_ptr<CardPack> AssembleCardPack(const std::string& configurationKey);
    static std::shared_ptr<CardPack> AssembleCardPack(const CardPackConfiguration* configuration);
    static std::shared_ptr<CardPack> AssembleCardPack(const std::shared_ptr<CardPackConfiguration>& configuration) {
        return AssembleCardPack(configuration.get());
    }
    // Ready cards, in the order given.
    static std::shared_ptr<CardPack> AssembleCardPack(const std::vector<std::shared_ptr<InstanceCard>>& cards);
    static std::shared_ptr<CardPack> AssembleCardPack(const std::shared_ptr<InstanceCard>& oneCard);
    // A new copy of a catalogue card with a rolled rank.
    static std::shared_ptr<CardPack> AssembleCardPack(const BaseCard& oneCard);
    // One supply crate worth `supplyCount`.
    static std::shared_ptr<CardPack> AssembleSuppliesCardPack(int supplyCount);

    // A new pack holding pack1's cards then pack2's; a null side gives the other pack itself.
    static std::shared_ptr<CardPack> CombinePacks(const std::shared_ptr<CardPack>& pack1,
                                                  const std::shared_ptr<CardPack>& pack2);

    // The first remaining story card, or null.
    std::shared_ptr<InstanceCard> GetFirstStoryCard() const;
    bool containsStory() const { return GetFirstStoryCard() != nullptr; }

    // The reveal screens call this when a card has been turned face up: supplies are
    // credited and the crate removed, story cards removed, others join the player's cards.
    // The pack leaves the pending list with its last card.
    void UpdateForCardRevealed(const Guid& key);

    std::string ToJSON() const;
    static std::shared_ptr<CardPack> FromJSON(const std::string& instr, int sourceVersion = 0);
    // The record exactly as ToJSON writes it, where it stands; null for anything else.
    static std::shared_ptr<CardPack> ReadFixedOrder(FixedOrderReader& reader, int sourceVersion = 0);

    void KeepStoredText(StoredText text) const;
    bool StoredTextCurrent() const {
        return _textRevealed == revealedCardsInPack && _textRemaining == cardsRemainingInPack;
    }

private:
    Guid _key;
    // The lists as they were when the stored text was made.
    mutable std::vector<Guid> _textRevealed;
    mutable std::vector<Guid> _textRemaining;
};

} // namespace korvane

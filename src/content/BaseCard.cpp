/*
 * Builds cards from given values and cleans the texts that need it. CreateBaseCard() starts from a
 * default card and passes each value through its setter, so the five setters defined here run
 * their text through Utility::FixForStraySpaces() while the inline ones store what they get. The
 * finished card is returned in a shared pointer.
 */
#include "content/BaseCard.h"

#include "core/Utility.h"

namespace korvane {

void BaseCard::key(const std::string& v) { _key = Utility::FixForStraySpaces(v); }
void BaseCard::imagename(const std::string& v) { _imagename = Utility::FixForStraySpaces(v); }
void BaseCard::imagetoplayername(const std::string& v) { _imagetoplayername = Utility::FixForStraySpaces(v); }
void BaseCard::genericName(const std::string& v) { _genericName = Utility::FixForStraySpaces(v); }
void BaseCard::baseDescription(const std::string& v) { _baseDescription = Utility::FixForStraySpaces(v); }

std::shared_ptr<BaseCard> BaseCard::CreateBaseCard(const std::string& key, CardType type, const std::string& baseName,
                                                   const std::string& genericName, const std::string& flavorText,
                                                   Gender gender, Suit suit, int ranklo, int rankhi,
                                                   int supplyValueLo, int supplyValueHi, const std::string& imagename,
                                                   const std::optional<std::string>& imagetoplayername,
                                                   bool beginsAsLeader, TimeSpan replicationTime,
                                                   const std::string& linkedBaseCard, int replicationCost) {
    // Writing the fields directly instead of calling the setters would skip the cleaning of the
    // key, image names, generic name and description.
    auto card = std::make_shared<BaseCard>();
    card->key(key);
    card->cardtype(type);
    card->basename(baseName);
    card->genericName(genericName);
    card->baseDescription(flavorText);
    card->gender(gender);
    card->suit(suit);
    // The low and high bounds are not compared or reordered here, so callers must pass them in the
    // order they want kept.
    card->ranklo(ranklo);
    card->rankhi(rankhi);
    card->supplyValueLo(supplyValueLo);
    card->supplyValueHi(supplyValueHi);
    card->imagename(imagename);
    card->imagetoplayername(imagetoplayername.value_or(std::string()));
    card->beginsAsLeader(beginsAsLeader);
    card->replicationTime(replicationTime);
    card->linkedBaseCard(linkedBaseCard);
    card->replicationCost(replicationCost);
    return card;
}

} // namespace korvane

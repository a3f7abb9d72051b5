#include "rules/CardPack.h"

#include <algorithm>

#include "content/CardDB.h"
#include "core/Utility.h"
#include "core/Utility_JSON.h"
#include "rules/InstanceCard.h"
#include "state/Player.h"
#include "state/GuidDictionary.h"
#include "state/UserData.h"
#include "state/UserDataManager.h"

namespace korvane {

// --- Drawing from pools ---

std::shared_ptr<InstanceCard> CardPool::DrawCard() const {
    if (const CardPool_Node* node = AsNode()) return node->DrawCard();
    if (const CardPool_Leaf* leaf = AsLeaf()) return leaf->DrawCard();
    return nullptr;
}

namespace {
int gNodeDrawDepth = 0;  // draws run on the main thread only
} // namespace

std::shared_ptr<InstanceCard> CardPool_Node::DrawCard() const {
    if (gNodeDrawDepth >= kMaxDrawDepth) {
        Utility::DebugWarning("DrawCard : pools lead into each other deeper than " + std::to_string(kMaxDrawDepth) +
                              " levels at " + key() + " ; no card drawn");
        return nullptr;
    }
    // No second try: a chosen alternative that gives nothing is the node's answer.
    const CardPool* chosen = PickAlternative();
    if (!chosen) return nullptr;
    struct Deeper {
        Deeper() { ++gNodeDrawDepth; }
        ~Deeper() { --gNodeDrawDepth; }
    } deeper;
    return chosen->DrawCard();
}

std::shared_ptr<InstanceCard> CardPool_Leaf::DrawCard() const {
    auto base = PickCard();
    return base ? base->CreateInstanceCard(-1) : nullptr;
}

std::shared_ptr<InstanceCard> BaseCard::CreateInstanceCard(int baseRankOverride) const {
    return std::make_shared<InstanceCard>(*this, baseRankOverride);
}

// --- Packs ---

CardPack::CardPack() : _key(Utility::GetNewUID()) {}

std::shared_ptr<CardPack> CardPack::AssembleCardPack(const std::string& configurationKey) {
    return AssembleCardPack(CardDB::GetCardPackConfiguration(configurationKey));
}

std::shared_ptr<CardPack> CardPack::AssembleCardPack(const CardPackConfiguration* configuration) {
    if (!configuration) return nullptr;
    auto pack = std::make_shared<CardPack>();
    for (const std::string& poolKey : configuration->cardPoolKeys()) {
        const CardPool* pool = CardDB::GetCardPool(poolKey);
        if (!pool) continue;
        auto card = pool->DrawCard();
        if (!card) continue;
        pack->cardsRemainingInPack.push_back(card->key());
        CardDB::AddToUnrevealedCards(card);
    }
    // The recipe's last slot is revealed first.
    std::reverse(pack->cardsRemainingInPack.begin(), pack->cardsRemainingInPack.end());
    return pack;
}

std::shared_ptr<CardPack> CardPack::AssembleCardPack(const std::vector<std::shared_ptr<InstanceCard>>& cards) {
    auto pack = std::make_shared<CardPack>();
    for (const auto& card : cards) {
        if (!card) continue;
        pack->cardsRemainingInPack.push_back(card->key());
        CardDB::AddToUnrevealedCards(card);
    }
    return pack;
}

std::shared_ptr<CardPack> CardPack::AssembleCardPack(const std::shared_ptr<InstanceCard>& oneCard) {
    return AssembleCardPack(std::vector<std::shared_ptr<InstanceCard>>{oneCard});
}

std::shared_ptr<CardPack> CardPack::AssembleCardPack(const BaseCard& oneCard) {
    return AssembleCardPack(oneCard.CreateInstanceCard(-1));
}

std::shared_ptr<CardPack> CardPack::AssembleSuppliesCardPack(int supplyCount) {
    return AssembleCardPack(CardDB::DrawSuppliesCard(supplyCount));
}

std::shared_ptr<CardPack> CardPack::CombinePacks(const std::shared_ptr<CardPack>& pack1,
                                                 const std::shared_ptr<CardPack>& pack2) {
    if (!pack1) return pack2;
    if (!pack2) return pack1;
    auto combined = std::make_shared<CardPack>();
    combined->cardsRemainingInPack = pack1->cardsRemainingInPack;
    combined->cardsRemainingInPack.insert(combined->cardsRemainingInPack.end(), pack2->cardsRemainingInPack.begin(),
                                          pack2->cardsRemainingInPack.end());
    combined->revealedCardsInPack = pack1->revealedCardsInPack;
    combined->revealedCardsInPack.insert(combined->revealedCardsInPack.end(), pack2->revealedCardsInPack.begin(),
                                         pack2->revealedCardsInPack.end());
    return combined;
}

std::shared_ptr<InstanceCard> CardPack::GetFirstStoryCard() const {
    for (const Guid& id : cardsRemainingInPack) {
        auto card = CardDB::GetInstanceCard(id);
        if (card && card->cardtype() == CardType::Story) return card;
    }
    return nullptr;
}

void CardPack::UpdateForCardRevealed(const Guid& key) {
    auto it = std::find(cardsRemainingInPack.begin(), cardsRemainingInPack.end(), key);
    if (it == cardsRemainingInPack.end()) {
        // A second tap on a card already turned, or a card of another pack: revealing it
        // again would list it twice and could credit its supplies twice.
        Utility::DebugWarning("UpdateForCardRevealed : card " + key.ToString() + " is not waiting in pack " +
                              _key.ToString());
        return;
    }
    cardsRemainingInPack.erase(it);
    revealedCardsInPack.push_back(key);

    if (auto card = CardDB::GetInstanceCard(key)) {
        switch (card->cardtype()) {
        case CardType::Supplies: {
            // Only a crate still waiting among the unrevealed cards is worth its supplies: one
            // found in any other collection would not be removed, and would pay out again.
            auto unrevealed = CardDB::unrevealedCards();
            if (unrevealed && unrevealed->ContainsKey(key)) {
                Player::Current().GrantSupplies(card->supplyValue());
                CardDB::MoveFromUnrevealedToEradicated(key);
            }
            break;
        }
        case CardType::Story: CardDB::MoveFromUnrevealedToEradicated(key); break;
        default: CardDB::MoveFromUnrevealedToMyCards_alive(key); break;
        }
    }

    if (cardsRemainingInPack.empty()) CardDB::FinishedOpeningCardPack(this);
    // The pack's lists change in place; the store is told, and a save asked for, so that a
    // game that goes away after this reveal keeps it (the lists, the collections and the
    // supplies are written together, from one frame).
    if (UserData* store = UserDataManager::UserDataInstance()) store->SetUserDataDirty();
    UserDataManager::RequestLocalSaveOnInstance();
}

std::string CardPack::ToJSON() const {
    auto list = [](const std::vector<Guid>& ids) {
        std::string out = "[";
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i) out += ",";
            out += "\"" + ids[i].ToString() + "\"";
        }
        return out + "]";
    };
    return "{\"key\":\"" + _key.ToString() + "\",\"revealedList\":" + list(revealedCardsInPack) +
           ",\"remainingList\":" + list(cardsRemainingInPack) + "}";
}

std::shared_ptr<CardPack> CardPack::FromJSON(const std::string& instr, int /*sourceVersion*/) {
    Json parsed = Utility_JSON::ParseOrDiscarded(instr);
    if (!parsed.is_object()) return nullptr;
    for (const char* k : {kJSONKey_Key, kJSONKey_RevealedList, kJSONKey_RemainingList})
        if (!parsed.contains(k)) return nullptr;

    auto pack = std::make_shared<CardPack>();
    bool valid = false;
    pack->_key = Utility_JSON::ParseObjectToGuid(parsed, kJSONKey_Key, valid, "");
    // A pack without a real identifier could never be found in the pending list again.
    if (!valid || pack->_key.IsInvalid()) return nullptr;

    bool allValid = true;
    auto readList = [&](const char* k, std::vector<Guid>& into) {
        const Json& arr = parsed[k];
        if (!arr.is_array()) return;
        for (const Json& e : arr) {
            bool ok = false;
            Guid g = Utility_JSON::ParseObjectToGuid(e, ok);
            if (e.is_string() && !ok) {
                allValid = false;
                continue;
            }
            // An entry that is not a text (or is the empty identifier) names no card. Dropping
            // the pack for it would leave every other card of the pack unrevealed for good.
            if (!ok || g.IsInvalid()) {
                Utility::DebugWarning("CardPack", "pack " + pack->_key.ToString() + " : an entry of " + k +
                                                      " names no card; skipped");
                continue;
            }
            into.push_back(g);
        }
    };
    readList(kJSONKey_RevealedList, pack->revealedCardsInPack);
    readList(kJSONKey_RemainingList, pack->cardsRemainingInPack);
    if (!allValid) return nullptr;
    return pack;
}

} // namespace korvane

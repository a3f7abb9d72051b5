// The fast ways of the save: records read by fixed-order readers straight from the save's
// text, the texts records keep until they change, and the snapshot a save is written from.
// Each is held against the general way it replaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FixedOrderReader.h"
#include "core/GlobalSettings.h"
#include "core/LogCapture.h"
#include "core/Random.h"
#include "core/Utility_JSON.h"
#include "core/Utility_Timers.h"
#include "rules/CardPack.h"
#include "rules/CardRecordKinds.h"
#include "rules/InstanceCard.h"
#include "rules/InstanceMission.h"
#include "rules/RulesRecordKinds.h"
#include "state/RecordChangeLog.h"
#include "state/SaveSnapshot.h"
#include "state/StoredText.h"
#include "state/UserData.h"
#include "state/Utility_Crypto_Encryptor.h"

using namespace korvane;

namespace {

class StoredTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalSettings::ResetToShipping();
        Random::Seed(11);
        CardRecordKinds::Register();
        RulesRecordKinds::Register();
    }
};

const std::string kId = "0b7e4a51-2c1d-4e2f-9a3b-5c6d7e8f9a0b";

std::string Card(const std::string& name, const std::string& rank = "3", const std::string& key = kId) {
    return "{\"key\":\"" + key + "\",\"baseCardKey\":\"rifleman\",\"specificName\":" + name +
           ",\"instanceRank\":" + rank + ",\"isLeader\":false,\"occupied\":false,\"demolished\":false}";
}

std::string Range(const std::string& start, const std::string& finish) {
    return Utility_JSON::WriteJSONString("{\"startTime\":\"" + start + "\",\"finishTime\":\"" + finish + "\"}");
}

std::string Mission(const std::string& offer, const std::string& state = "\"eTravelling\"",
                    const std::string& troops = "[\"" + kId + "\",\"00000000-0000-0000-0000-000000000000\"]",
                    const std::string& hitPoints = "[0,-3]") {
    return "{\"key\":\"" + kId +
           "\",\"connectedBaseMission\":\"12\",\"missionLaunchOrder\":4,\"missionState\":" + state +
           ",\"offerSpan\":" + offer + ",\"travellingSpan\":" + Range("3/7/2026 4:05:09 PM", "3/7/2026 5:00:00 PM") +
           ",\"troopsOnMission\":" + troops + ",\"toolsAssignedToTroops\":[],\"ashgridToEncounter\":[\"" + kId +
           "\"],\"missionTeamResult\":\"eWon\",\"missionIndividualResults\":[\"eSurvived\",\"eKilled\"],"
           "\"missionAshgridResults\":" +
           hitPoints + "}";
}

std::string Pack(const std::string& revealed, const std::string& remaining) {
    return "{\"key\":\"" + kId + "\",\"revealedList\":" + revealed + ",\"remainingList\":" + remaining + "}";
}

// The same text with a blank after its first brace: only the general reader reads that.
std::string Spaced(const std::string& text) { return "{ " + text.substr(1); }

template <class T>
std::string Read(const std::string& text) {
    auto rec = T::FromJSON(text);
    return rec ? rec->ToJSON() : "(none)";
}

} // namespace

// Whatever text a record is given, the fixed-order reader (taken first) and the general
// reader (taken for the text with a blank in it) read the same record, or both none.
TEST_F(StoredTextTest, FixedOrderReadersReadWhatTheGeneralReaderReads) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cards = {
        {"plain", Card("\"Ada Stone\"")},
        {"empty name", Card("\"\"")},
        {"quote in the name", Card("\"Ada \\\"Q\\\" Stone\"")},
        {"backslash", Card("\"a\\\\b\"")},
        {"non-ASCII", Card("\"Zo\\u00eb\"")},
        {"raw UTF-8", Card("\"Zo\xc3\xab\"")},
        {"separator in the name", Card("\"a;;;b:::c\"")},
        {"largest rank", Card("\"a\"", "2147483647")},
        {"negative rank", Card("\"a\"", "-12")},
        {"rank beyond 32 bits", Card("\"a\"", "2147483648")},
        {"leading zero", Card("\"a\"", "07")},
        {"minus zero", Card("\"a\"", "-0")},
        {"fraction", Card("\"a\"", "3.5")},
        {"rank as text", Card("\"a\"", "\"4\"")},
        {"upper-case key", Card("\"a\"", "3", "0B7E4A51-2C1D-4E2F-9A3B-5C6D7E8F9A0B")},
        {"empty key", Card("\"a\"", "3", "00000000-0000-0000-0000-000000000000")},
        {"key without hyphens", Card("\"a\"", "3", "0b7e4a512c1d4e2f9a3b5c6d7e8f9a0b")},
        {"a name that is a number", Card("17")},
    };
    for (const auto& c : cards) {
        LogCapture quiet;
        EXPECT_EQ(Read<InstanceCard>(c.text), Read<InstanceCard>(Spaced(c.text))) << c.name;
    }
    const std::vector<Case> missions = {
        {"plain", Mission(Range("3/7/2026 4:05:09 PM", "3/8/2026 4:05:09 PM"))},
        {"unset range", Mission(Range("1/1/0001 12:00:00 AM", "1/1/0001 12:00:00 AM"))},
        {"another culture's date", Mission(Range("07.03.2026 16:05:09", "3/8/2026 4:05:09 PM"))},
        {"a date that does not read", Mission(Range("someday", "3/8/2026 4:05:09 PM"))},
        {"leading zero in a date", Mission(Range("03/7/2026 4:05:09 PM", "3/8/2026 4:05:09 PM"))},
        {"range not JSON", Mission("\"?\"")},
        {"state as a number", Mission(Range("3/7/2026 4:05:09 PM", "3/8/2026 4:05:09 PM"), "4")},
        {"state in another case", Mission(Range("3/7/2026 4:05:09 PM", "3/8/2026 4:05:09 PM"), "\"etravelling\"")},
        {"non-text troop", Mission(Range("3/7/2026 4:05:09 PM", "3/8/2026 4:05:09 PM"), "\"eOffered\"", "[null]")},
        {"no troops", Mission(Range("3/7/2026 4:05:09 PM", "3/8/2026 4:05:09 PM"), "\"eOffered\"", "[]")},
        {"hit points as text",
         Mission(Range("3/7/2026 4:05:09 PM", "3/8/2026 4:05:09 PM"), "\"eOffered\"", "[]", "[\"5\"]")},
    };
    for (const auto& c : missions) {
        LogCapture quiet;
        EXPECT_EQ(Read<InstanceMission>(c.text), Read<InstanceMission>(Spaced(c.text))) << c.name;
    }
    const std::string id = "\"" + kId + "\"";
    const std::vector<Case> packs = {
        {"plain", Pack("[" + id + "]", "[" + id + "," + id + "]")},
        {"empty lists", Pack("[]", "[]")},
        {"an entry that is no text", Pack("[" + id + ",42]", "[]")},
        {"the empty identifier", Pack("[\"00000000-0000-0000-0000-000000000000\"]", "[]")},
        {"a malformed identifier", Pack("[]", "[\"nope\"]")},
        {"a list that is no list", Pack("\"x\"", "[" + id + "]")},
    };
    for (const auto& c : packs) {
        LogCapture quiet;
        EXPECT_EQ(Read<CardPack>(c.text), Read<CardPack>(Spaced(c.text))) << c.name;
    }
}

// The store's de-escaping in one pass gives exactly what its three replacements in turn give,
// for every short text of the characters that matter.
TEST(StoredTextEscaping, OnePassDeEscapingIsTheThreeReplacements) {
    const char alphabet[] = {'\\', ';', ':', 'a'};
    std::string text;
    for (int length = 1; length <= 7; ++length) {
        int total = 1;
        for (int i = 0; i < length; ++i) total *= 4;
        for (int n = 0; n < total; ++n) {
            text.clear();
            for (int i = 0, m = n; i < length; ++i, m /= 4) text.push_back(alphabet[m % 4]);
            std::string onePass;
            StoredText::AppendSeparatorDeEscaped(onePass, text);
            ASSERT_EQ(onePass, UserData::DeEscapeNonSeperators(text, UserData::seperators)) << text;
            std::string escaped;
            StoredText::AppendSeparatorEscaped(escaped, text);
            ASSERT_EQ(escaped, UserData::EscapeNonSeperators(text, UserData::seperators)) << text;
        }
    }
}

namespace {

// The text form as the general writer makes it, record by record from ToJSON.
std::string WrittenTheGeneralWay(const UserData& store) {
    std::string out;
    for (const auto& key : store.Keys()) {
        const StoredValue* v = store.Find(key);
        if (!out.empty()) out += " ;;; ";
        out += UserData::EscapeNonSeperators(key, UserData::seperators) +
               " ::: " + UserData::EscapeNonSeperators(UserData::ValueTextOf(*v), UserData::seperators) +
               " ::: " + UserData::TypeNameOf(*v);
    }
    return out;
}

std::shared_ptr<InstanceCard> NewCard(int i) {
    return InstanceCard::FromJSON(Card("\"Card " + std::to_string(i) + (i % 7 == 0 ? " \\u00e9 ;;;" : "") + "\"",
                                       std::to_string(i % 13), Utility::GetNewUIDString()));
}

} // namespace

// A save written from the kept texts is, byte for byte, the one the general writer makes,
// however the collections and their records change between saves.
TEST_F(StoredTextTest, SavesFromKeptTextsAreTheGeneralWritersBytes) {
    UserData store;
    auto cards = std::make_shared<GuidDictionary<InstanceCard>>();
    for (int i = 0; i < 40; ++i) {
        auto c = NewCard(i);
        cards->Add(c->key(), c);
    }
    auto packs = std::make_shared<RecordList<CardPack>>();
    for (int i = 0; i < 3; ++i) packs->push_back(std::make_shared<CardPack>());
    store.setCards_myCards_alive(cards);
    store.setCards_pendingRewardPacks(packs);
    store.setThePlayer_playername("Mara ;;; \\ :::");

    // A load from that text, then a series of changes, each followed by a save.
    UserData loaded;
    ASSERT_TRUE(loaded.StandUpUserData(store.Serialize()));
    auto live = loaded.cards_myCards_alive();
    auto pending = loaded.cards_pendingRewardPacks();
    std::vector<Guid> keys = live->Keys();
    using Step = std::function<void()>;
    const std::vector<std::pair<const char*, Step>> steps = {
        {"nothing", [] {}},
        {"a card occupied", [&] { live->Get(keys[3])->SetOccupied(true); }},
        {"a card demolished", [&] { live->Get(keys[5])->DemolishCard(); }},
        {"a card removed", [&] { live->Remove(keys[0]); }},
        {"a card added",
         [&] {
             auto c = NewCard(100);
             live->Add(c->key(), c);
         }},
        {"a card replaced in place",
         [&] {
             auto c = NewCard(101);
             live->Set(keys[8], c);
         }},
        {"a card removed and its key added again",
         [&] {
             auto c = live->Get(keys[9]);
             live->Remove(keys[9]);
             live->Add(keys[9], c);
         }},
        {"most cards removed (the gaps are closed)",
         [&] {
             for (size_t i = 10; i < 38; ++i) live->Remove(keys[i]);
         }},
        {"a pack's list changed in place", [&] { pending->at(1)->cardsRemainingInPack.push_back(keys[1]); }},
        {"a pack added", [&] { pending->push_back(std::make_shared<CardPack>()); }},
        {"the collection replaced",
         [&] {
             auto fresh = std::make_shared<GuidDictionary<InstanceCard>>(*live);
             fresh->Remove(keys[1]);
             loaded.setCards_myCards_alive(fresh);
             live = fresh;
         }},
    };
    for (const auto& [name, step] : steps) {
        step();
        SaveSnapshot snapshot = loaded.Snapshot();
        EXPECT_EQ(snapshot.Text(), WrittenTheGeneralWay(loaded)) << name;
        EXPECT_EQ(snapshot.size(), snapshot.Text().size()) << name;
    }
    // A save written while play goes on is the store as it was in the frame of the snapshot.
    SaveSnapshot before = loaded.Snapshot();
    const std::string then = WrittenTheGeneralWay(loaded);
    live->begin()->second->SetOccupied(!live->begin()->second->occupied());
    live->Remove(live->Keys().back());
    EXPECT_EQ(before.Text(), then);
    EXPECT_EQ(loaded.Snapshot().Text(), WrittenTheGeneralWay(loaded));
}

// More changes between two saves than the change log holds: every kept text is looked at again.
TEST_F(StoredTextTest, MoreChangesThanTheLogHoldsStillSaveEveryChange) {
    UserData store;
    auto cards = std::make_shared<GuidDictionary<InstanceCard>>();
    for (int i = 0; i < 8; ++i) {
        auto c = NewCard(i);
        cards->Add(c->key(), c);
    }
    store.setCards_myCards_alive(cards);
    store.Snapshot();
    auto first = cards->begin()->second;
    for (size_t i = 0; i <= RecordChangeLog::kCapacity; ++i) cards->Get(cards->Keys()[i % 8])->SetOccupied(i % 2 == 0);
    first->DemolishCard();
    EXPECT_EQ(store.Snapshot().Text(), WrittenTheGeneralWay(store));
}

// A collection whose records are in the form the game writes loads each one from where it
// stands; one that is not (another culture's date, a blank, an escape) loads through the
// general reader, the same records as the general reader gives and with the same warnings.
TEST_F(StoredTextTest, ACollectionLoadsAsTheGeneralReaderLoadsIt) {
    const std::vector<std::string> elements = {
        Card("\"Ada\"", "3", Utility::GetNewUIDString()),
        Card("\"Zo\\u00eb ;;; \\\"B\\\"\"", "4", Utility::GetNewUIDString()),
        Spaced(Card("\"Cy\"", "5", Utility::GetNewUIDString())),
        Card("\"no key\"", "5", "nope"),
        Card("\"Dee\"", "6", Utility::GetNewUIDString()),
    };
    std::string array = "[";
    for (size_t i = 0; i < elements.size(); ++i) array += (i ? "," : "") + Utility_JSON::WriteJSONString(elements[i]);
    array += "]";
    const std::string type = RecordKinds::kCardDictionaryTypeName;
    const std::string text = "c ::: " + UserData::EscapeNonSeperators(array, UserData::seperators) + " ::: " + type;

    UserData fast;
    LogCapture fastLog;
    ASSERT_TRUE(fast.StandUpUserData(text));
    const auto fastWarnings = fastLog.warnings();
    // The general reader alone, on the de-escaped value.
    LogCapture generalLog;
    auto general = RecordKinds::FindByTypeName(type)->read(
        UserData::DeEscapeNonSeperators(UserData::EscapeNonSeperators(array, UserData::seperators),
                                        UserData::seperators),
        0);
    const auto generalWarnings = generalLog.warnings();
    ASSERT_TRUE(general.object);
    const auto& expected = *std::static_pointer_cast<GuidDictionary<InstanceCard>>(general.object);
    auto got = fast.GetInstanceCards("c");
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), expected.size());
    for (auto a = got->begin(), b = expected.begin(); a != got->end(); ++a, ++b)
        EXPECT_EQ(a->second->ToJSON(), b->second->ToJSON());
    EXPECT_EQ(fastWarnings, generalWarnings);
    EXPECT_EQ(fast.loadLosses().size(), 1u) << "the card without a key";

    // Written back, every record is in the form the game writes: the card read through the
    // general reader as well.
    UserData again;
    ASSERT_TRUE(again.StandUpUserData(fast.Serialize()));
    EXPECT_EQ(again.Serialize(), fast.Serialize());
    EXPECT_EQ(again.Serialize(), WrittenTheGeneralWay(fast));
}

// A collection value that is no plain array of texts (white space between the elements, an
// element that is no text) is read the general way, as before.
TEST_F(StoredTextTest, AnArrayNotInTheGamesFormIsReadTheGeneralWay) {
    const std::string card = Utility_JSON::WriteJSONString(Card("\"Ada\"", "3", Utility::GetNewUIDString()));
    const std::string type = RecordKinds::kCardDictionaryTypeName;
    for (const std::string& array : {"[ " + card + " ]", "[" + card + ",7]", "[\n" + card + "]"}) {
        UserData store;
        LogCapture quiet;
        ASSERT_TRUE(store.StandUpUserData("c ::: " + UserData::EscapeNonSeperators(array, UserData::seperators) +
                                          " ::: " + type))
            << array;
        auto got = store.GetInstanceCards("c");
        ASSERT_TRUE(got) << array;
        EXPECT_EQ(got->size(), 1u) << array;
    }
}

// The save's cipher in pieces: what EncryptToBase64 writes decrypts as before, the check finds
// any difference, and decrypting over the file's own buffer gives the text.
TEST(SaveCipherTest, PiecewiseEncryptionCheckAndInPlaceDecryption) {
    Utility_Crypto_Encryptor cipher;
    const size_t piece = 48 * 1024;
    for (size_t n :
         {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), piece - 1, piece, piece + 1, 3 * piece + 5}) {
        std::string plain(n, '\0');
        for (size_t i = 0; i < n; ++i) plain[i] = char('a' + i % 26);
        auto encrypted = cipher.EncryptToBase64(plain);
        ASSERT_TRUE(encrypted) << n;
        // The same bytes as the vector and cipher text the byte-level steps give.
        auto bytes = Utility_Crypto_Encryptor::Base64Decode(*encrypted);
        ASSERT_TRUE(bytes) << n;
        std::vector<uint8_t> iv(bytes->begin(), bytes->begin() + 16), body(bytes->begin() + 16, bytes->end());
        auto back = cipher.Decrypt(body, iv);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(std::string(back->begin(), back->end()), plain) << n;
        EXPECT_EQ(cipher.Decrypt(*encrypted), plain) << n;
        EXPECT_TRUE(cipher.DecryptsTo(*encrypted, plain)) << n;
        EXPECT_FALSE(cipher.DecryptsTo(*encrypted, plain + "x")) << n;
        if (n > 0) {
            std::string other = plain;
            other[n / 2] ^= 1;
            EXPECT_FALSE(cipher.DecryptsTo(*encrypted, other)) << n;
        }
        std::string buffer = "\n " + *encrypted + "\r\n";
        size_t offset = 0, size = 0;
        ASSERT_TRUE(cipher.DecryptInPlace(buffer, offset, size)) << n;
        EXPECT_EQ(buffer.substr(offset, size), plain) << n;
    }
    std::string bad = "not base64!";
    size_t offset = 0, size = 0;
    std::string why;
    EXPECT_FALSE(cipher.DecryptInPlace(bad, offset, size, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(cipher.DecryptsTo("AAAA", ""));
}

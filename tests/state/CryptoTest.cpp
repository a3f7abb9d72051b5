/*
 * Checks the cipher that turns save text into base64 and back. Encrypt makes a 16-byte vector,
 * encrypts under the instance's key and returns base64 of the vector followed by the cipher text;
 * Decrypt splits the two again, so the string needs nothing but the key. The static forms do the
 * same with the save key in force at the call. Failure comes back as an empty optional, with a
 * reason through the optional out parameter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/DeploymentSettings.h"
#include "state/Utility_Crypto_Encryptor.h"
#include "support/ScopedEnvironment.h"

using namespace korvane;

namespace {
const std::string kOtherKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
}

TEST(Crypto, FreshVectorEachTimeAndBothDecrypt) {
    Utility_Crypto_Encryptor e;
    ASSERT_TRUE(e.valid()) << "the shipping save key is 32 bytes";
    const std::string text = "key_player_Supplies ::: 10 ::: System.Int64 ;;; name ::: Zoë ::: System.String";
    auto a = e.Encrypt(text);
    auto b = e.Encrypt(text);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(e.Decrypt(*a), text);
    EXPECT_EQ(e.Decrypt(*b), text);
    EXPECT_EQ(Utility_Crypto_Encryptor::StaticDecrypt(*a), text);
}

TEST(Crypto, EmptyTextIsOneVectorAndOneBlock) {
    auto c = Utility_Crypto_Encryptor::StaticEncrypt("");
    ASSERT_TRUE(c);
    // Even an empty text gets a full block of padding: 16 bytes of vector and 16 of cipher text
    // make 32, which base64 turns into 11 groups of 4 characters.
    EXPECT_EQ(c->size(), 44u);
    EXPECT_EQ(Utility_Crypto_Encryptor::Base64Decode(*c)->size(), 32u);
    auto back = Utility_Crypto_Encryptor::StaticDecrypt(*c);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, "");
}

TEST(Crypto, CipherTextLengthFollowsThePadding) {
    Utility_Crypto_Encryptor e;
    for (size_t n : {1u, 15u, 16u, 17u, 1000u}) {
        auto c = e.Encrypt(std::string(n, 'x'));
        ASSERT_TRUE(c);
        // Padding is never empty, so a text that fills its blocks gets another one: 15 bytes take
        // 1 block, 16 take 2, and 1000 take 63, or 1024 bytes with the vector.
        size_t blocks = n / 16 + 1;
        EXPECT_EQ(Utility_Crypto_Encryptor::Base64Decode(*c)->size(), 16 + 16 * blocks) << n;
    }
}

TEST(Crypto, Base64MatchesTheStandardAndRejectsBrokenText) {
    struct Case {
        std::string plain, encoded;
    };
    const std::vector<Case> known = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : known) {
        EXPECT_EQ(Utility_Crypto_Encryptor::Base64Encode(reinterpret_cast<const uint8_t*>(c.plain.data()), c.plain.size()),
                  c.encoded);
        auto d = Utility_Crypto_Encryptor::Base64Decode(c.encoded);
        ASSERT_TRUE(d) << c.encoded;
        EXPECT_EQ(std::string(d->begin(), d->end()), c.plain) << c.encoded;
    }
    // In turn: a length that is no multiple of four, a character outside the alphabet, three
    // padding signs, data after padding within a group, data after a padded group, and bytes
    // outside ASCII.
    for (const std::string bad : {"Zg=", "Zm9v!", "Z===", "Zm=v", "Zm9vYg==Zm9v", "é123"})
        EXPECT_FALSE(Utility_Crypto_Encryptor::Base64Decode(bad)) << bad;
    EXPECT_TRUE(Utility_Crypto_Encryptor::Base64Decode("Zm9v\n")) << "a trailing line end is tolerated";
}

TEST(Crypto, DecryptFailuresAreReportedNotThrown) {
    Utility_Crypto_Encryptor e;
    auto good = *e.Encrypt("some save text that is longer than one block");
    std::string flipped = good;
    // The 44-byte text takes 3 blocks, 64 bytes with the vector, or 88 characters. Index 82 lies
    // in the group for bytes 60 to 62, and the last block is bytes 48 to 63. Choosing between A
    // and B guarantees a real change that is still valid base64.
    flipped[flipped.size() - 6] = flipped[flipped.size() - 6] == 'A' ? 'B' : 'A';  // inside the last block
    struct Case {
        const char* name;
        std::string input;
        const char* reason;
    };
    // The last case drops the final group, leaving 63 bytes, and adds one worth 2; without the
    // vector that is 49 bytes, no multiple of 16. Its null reason accepts any message that is not
    // empty.
    const std::vector<Case> cases = {
        {"not base64", "@@@@", "not base64"},
        {"only a vector", Utility_Crypto_Encryptor::Base64Encode(reinterpret_cast<const uint8_t*>("0123456789abcdef"), 16),
         "Not a valid encrypted string"},
        {"empty", "", "Not a valid encrypted string"},
        {"cipher not whole blocks", good.substr(0, good.size() - 4) + "AAA=", nullptr},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(e.Decrypt(c.input, &why)) << c.name;
        if (c.reason) EXPECT_EQ(why, c.reason) << c.name;
        else EXPECT_FALSE(why.empty()) << c.name;
    }
    // A changed last block or another key either fails or at least never gives the text back.
    auto changed = e.Decrypt(flipped);
    EXPECT_TRUE(!changed || *changed != "some save text that is longer than one block");
    Utility_Crypto_Encryptor other(kOtherKey);
    ASSERT_TRUE(other.valid());
    auto wrong = other.Decrypt(good);
    EXPECT_TRUE(!wrong || *wrong != "some save text that is longer than one block");
}

TEST(Crypto, KeySettingMustBeThirtyTwoBytes) {
    // The last entry extends a key that already ends in a padding sign, so it is broken base64 and
    // not merely too long. Construction does not throw; valid() and a failing Encrypt report the
    // bad key.
    for (const std::string& key : std::vector<std::string>{"", "c2hvcnQ=", "not base64 at all", kOtherKey + "AAAA"}) {
        Utility_Crypto_Encryptor e(key);
        EXPECT_FALSE(e.valid()) << key;
        std::string why;
        EXPECT_FALSE(e.Encrypt("x", &why)) << key;
        EXPECT_FALSE(why.empty());
    }
}

TEST(Crypto, SaveKeySettingCanBeOverridden) {
    auto c = Utility_Crypto_Encryptor(kOtherKey).Encrypt("text");
    ASSERT_TRUE(c);
    EXPECT_FALSE(Utility_Crypto_Encryptor::StaticDecrypt(*c).value_or("") == "text");
    // The override lasts until this object leaves scope. The static call above already ran under
    // the default key, so the next one succeeds only if the setting is read again and not kept
    // from first use.
    test_support::ScopedEnvironment key("KORVANE_SAVE_KEY", kOtherKey);
    EXPECT_EQ(Utility_Crypto_Encryptor::StaticDecrypt(*c), "text");
}

// The published AES-256-CBC example (NIST SP 800-38A, F.2.5): saves written by the deployed
// game must decrypt, so the cipher has to be exactly this one, not merely self-consistent.
TEST(Crypto, MatchesThePublishedAes256CbcExample) {
    auto bytes = [](const std::string& hex) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return out;
    };
    Utility_Crypto_Encryptor e("YD3rEBXKcb4rc67whX13gR81LAc7YQjXLZgQowkU3/Q=");  // 603deb10...0914dff4
    ASSERT_TRUE(e.valid());
    const auto iv = bytes("000102030405060708090a0b0c0d0e0f");
    const auto plain = bytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const auto expected = bytes("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
    // This overload takes the vector from the caller and returns the cipher text without it, so
    // the file form below has to join the two.
    auto cipher = e.Encrypt(plain, iv);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), expected.size() + 16) << "whole blocks get one block of padding";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), cipher->begin()));
    // The file form: base64 of the vector followed by the cipher text.
    std::vector<uint8_t> file(iv);
    file.insert(file.end(), cipher->begin(), cipher->end());
    auto text = e.Decrypt(Utility_Crypto_Encryptor::Base64Encode(file.data(), file.size()));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, std::string(plain.begin(), plain.end()));
}

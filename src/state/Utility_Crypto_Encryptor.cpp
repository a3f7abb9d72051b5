#include "state/Utility_Crypto_Encryptor.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "core/DeploymentSettings.h"

namespace korvane {

namespace {
void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}
constexpr char kBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The value of each base64 character, -1 for every other byte.
const int8_t* Base64Values() {
    static const struct Table {
        int8_t v[256];
        Table() {
            for (auto& x : v) x = -1;
            for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kBase64Chars[i])] = int8_t(i);
        }
    } kTable;
    return kTable.v;
}
} // namespace

Utility_Crypto_Encryptor::Utility_Crypto_Encryptor() : Utility_Crypto_Encryptor(DeploymentSettings::SaveKey()) {}

Utility_Crypto_Encryptor::Utility_Crypto_Encryptor(const std::string& keyBase64) {
    auto key = Base64Decode(keyBase64);
    if (key && key->size() == kKeyBytes) {
        _key = std::move(*key);
        _keyValid = true;
    }
}

std::string Utility_Crypto_Encryptor::Base64Encode(const uint8_t* data, size_t size) {
    std::string out(4 * ((size + 2) / 3), '\0');
    char* w = out.data();
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        *w++ = kBase64Chars[v >> 18];
        *w++ = kBase64Chars[(v >> 12) & 63];
        *w++ = kBase64Chars[(v >> 6) & 63];
        *w++ = kBase64Chars[v & 63];
    }
    if (size - i == 1) {
        uint32_t v = uint32_t(data[i]) << 16;
        *w++ = kBase64Chars[v >> 18];
        *w++ = kBase64Chars[(v >> 12) & 63];
        *w++ = '=';
        *w++ = '=';
    } else if (size - i == 2) {
        uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8;
        *w++ = kBase64Chars[v >> 18];
        *w++ = kBase64Chars[(v >> 12) & 63];
        *w++ = kBase64Chars[(v >> 6) & 63];
        *w++ = '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Utility_Crypto_Encryptor::Base64Decode(const std::string& text) {
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::vector<uint8_t>{};
    size_t b = text.find_last_not_of(" \t\r\n");
    std::string_view t(text.data() + a, b - a + 1);
    if (t.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && t[t.size() - 1 - padding] == '=') ++padding;
    const int8_t* values = Base64Values();
    const size_t dataChars = t.size() - padding;
    std::vector<uint8_t> out(t.size() / 4 * 3);
    uint8_t* w = out.data();
    const unsigned char* in = reinterpret_cast<const unsigned char*>(t.data());
    size_t i = 0;
    // Whole groups of four characters first.
    for (; i + 4 <= dataChars; i += 4) {
        int32_t s0 = values[in[i]], s1 = values[in[i + 1]], s2 = values[in[i + 2]], s3 = values[in[i + 3]];
        if ((s0 | s1 | s2 | s3) < 0) return std::nullopt;
        uint32_t v = uint32_t(s0) << 18 | uint32_t(s1) << 12 | uint32_t(s2) << 6 | uint32_t(s3);
        *w++ = uint8_t(v >> 16);
        *w++ = uint8_t(v >> 8);
        *w++ = uint8_t(v);
    }
    uint32_t acc = 0;
    for (; i < dataChars; ++i) {
        int8_t v = values[in[i]];
        if (v < 0) return std::nullopt;
        acc = acc << 6 | uint32_t(v);
    }
    if (padding == 1) {  // three characters: two bytes
        *w++ = uint8_t(acc >> 10);
        *w++ = uint8_t(acc >> 2);
    } else if (padding == 2) {  // two characters: one byte
        *w++ = uint8_t(acc >> 4);
    }
    out.resize(size_t(w - out.data()));
    return out;
}

bool Utility_Crypto_Encryptor::Run(const uint8_t* in, size_t size, const uint8_t* vector, bool encrypting,
                                   uint8_t* out, size_t& outSize) const {
    outSize = 0;
    if (!_keyValid || size > size_t(INT32_MAX) - kBlockBytes) return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return false;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, _key.data(), vector, encrypting ? 1 : 0) != 1)
        return false;
    int len1 = 0, len2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &len1, in, int(size)) != 1) return false;
    if (EVP_CipherFinal_ex(ctx.get(), out + len1, &len2) != 1) return false;
    outSize = size_t(len1 + len2);
    return true;
}

std::optional<std::vector<uint8_t>> Utility_Crypto_Encryptor::Transform(const std::vector<uint8_t>& buffer,
                                                                         const std::vector<uint8_t>& vector,
                                                                         bool encrypting) const {
    if (vector.size() != kBlockBytes) return std::nullopt;
    std::vector<uint8_t> out(buffer.size() + kBlockBytes);
    size_t n = 0;
    if (!Run(buffer.data(), buffer.size(), vector.data(), encrypting, out.data(), n)) return std::nullopt;
    out.resize(n);
    return out;
}

std::optional<std::vector<uint8_t>> Utility_Crypto_Encryptor::Encrypt(const std::vector<uint8_t>& buffer,
                                                                       const std::vector<uint8_t>& vector) const {
    return Transform(buffer, vector, true);
}

std::optional<std::vector<uint8_t>> Utility_Crypto_Encryptor::Decrypt(const std::vector<uint8_t>& buffer,
                                                                       const std::vector<uint8_t>& vector) const {
    return Transform(buffer, vector, false);
}

std::optional<std::string> Utility_Crypto_Encryptor::Encrypt(const std::string& unencrypted,
                                                             std::string* error) const {
    if (!_keyValid) {
        SetError(error, "the save key setting is not the base64 text of 32 bytes");
        return std::nullopt;
    }
    std::vector<uint8_t> iv(kBlockBytes);
    if (RAND_bytes(iv.data(), int(iv.size())) != 1) {
        SetError(error, "no random bytes for the initialisation vector");
        return std::nullopt;
    }
    // The vector and the cipher text go into one buffer, encrypted in place after the vector.
    std::vector<uint8_t> all(kBlockBytes + unencrypted.size() + kBlockBytes);
    std::copy(iv.begin(), iv.end(), all.begin());
    size_t n = 0;
    if (!Run(reinterpret_cast<const uint8_t*>(unencrypted.data()), unencrypted.size(), iv.data(), true,
             all.data() + kBlockBytes, n)) {
        SetError(error, "encryption failed");
        return std::nullopt;
    }
    all.resize(kBlockBytes + n);
    return Base64Encode(all.data(), all.size());
}

std::optional<std::string> Utility_Crypto_Encryptor::Decrypt(const std::string& encrypted, std::string* error) const {
    if (!_keyValid) {
        SetError(error, "the save key setting is not the base64 text of 32 bytes");
        return std::nullopt;
    }
    auto bytes = Base64Decode(encrypted);
    if (!bytes) {
        SetError(error, "not base64");
        return std::nullopt;
    }
    if (bytes->size() <= kBlockBytes) {
        SetError(error, "Not a valid encrypted string");
        return std::nullopt;
    }
    std::string plain(bytes->size(), '\0');
    size_t n = 0;
    if (!Run(bytes->data() + kBlockBytes, bytes->size() - kBlockBytes, bytes->data(), false,
             reinterpret_cast<uint8_t*>(plain.data()), n)) {
        SetError(error, "does not decrypt with the save key (wrong key or damaged data)");
        return std::nullopt;
    }
    plain.resize(n);
    return plain;
}

std::optional<std::string> Utility_Crypto_Encryptor::StaticEncrypt(const std::string& unencrypted, std::string* error) {
    return Utility_Crypto_Encryptor().Encrypt(unencrypted, error);
}

std::optional<std::string> Utility_Crypto_Encryptor::StaticDecrypt(const std::string& encrypted, std::string* error) {
    return Utility_Crypto_Encryptor().Decrypt(encrypted, error);
}

} // namespace korvane

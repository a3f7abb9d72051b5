#include "state/Utility_Crypto_Encryptor.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "core/DeploymentSettings.h"

namespace korvane {

namespace {
void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}
bool IsBase64Char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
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
    if (size == 0) return out;
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, int(size));
    out.resize(size_t(n < 0 ? 0 : n));
    return out;
}

std::optional<std::vector<uint8_t>> Utility_Crypto_Encryptor::Base64Decode(const std::string& text) {
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::vector<uint8_t>{};
    size_t b = text.find_last_not_of(" \t\r\n");
    std::string_view t(text.data() + a, b - a + 1);
    if (t.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < t.size() && t[t.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i < t.size() - padding; ++i)
        if (!IsBase64Char(static_cast<unsigned char>(t[i]))) return std::nullopt;
    std::vector<uint8_t> out(t.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(t.data()), int(t.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the "=" padding as data bytes.
    out.resize(size_t(n) - padding);
    return out;
}

std::optional<std::vector<uint8_t>> Utility_Crypto_Encryptor::Transform(const std::vector<uint8_t>& buffer,
                                                                         const std::vector<uint8_t>& vector,
                                                                         bool encrypting) const {
    if (!_keyValid || vector.size() != kBlockBytes) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, _key.data(), vector.data(), encrypting ? 1 : 0) != 1)
        return std::nullopt;
    std::vector<uint8_t> out(buffer.size() + kBlockBytes);
    int len1 = 0, len2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &len1, buffer.data(), int(buffer.size())) != 1) return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + len1, &len2) != 1) return std::nullopt;
    out.resize(size_t(len1 + len2));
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
    std::vector<uint8_t> plain(unencrypted.begin(), unencrypted.end());
    auto cipher = Encrypt(plain, iv);
    if (!cipher) {
        SetError(error, "encryption failed");
        return std::nullopt;
    }
    std::vector<uint8_t> all;
    all.reserve(iv.size() + cipher->size());
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), cipher->begin(), cipher->end());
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
    std::vector<uint8_t> iv(bytes->begin(), bytes->begin() + kBlockBytes);
    std::vector<uint8_t> cipher(bytes->begin() + kBlockBytes, bytes->end());
    auto plain = Decrypt(cipher, iv);
    if (!plain) {
        SetError(error, "does not decrypt with the save key (wrong key or damaged data)");
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

std::optional<std::string> Utility_Crypto_Encryptor::StaticEncrypt(const std::string& unencrypted, std::string* error) {
    return Utility_Crypto_Encryptor().Encrypt(unencrypted, error);
}

std::optional<std::string> Utility_Crypto_Encryptor::StaticDecrypt(const std::string& encrypted, std::string* error) {
    return Utility_Crypto_Encryptor().Decrypt(encrypted, error);
}

} // namespace korvane

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The save file's cipher: AES-256-CBC with PKCS#7 padding, a fresh 16-byte initialisation
// vector per text, and base64 of the vector followed by the cipher text. Failures are
// returned as none with a reason, never thrown. Safe to use from a worker thread.
class Utility_Crypto_Encryptor {
public:
    static constexpr size_t kKeyBytes = 32;
    static constexpr size_t kBlockBytes = 16;

    // The key is the base64 text of 32 bytes; by default the deployment's save key.
    Utility_Crypto_Encryptor();
    explicit Utility_Crypto_Encryptor(const std::string& keyBase64);

    // False when the key setting is not the base64 of exactly 32 bytes.
    bool valid() const { return _keyValid; }

    std::optional<std::string> Encrypt(const std::string& unencrypted, std::string* error = nullptr) const;
    // None for bad base64, too short an input ("Not a valid encrypted string"), or a cipher
    // text that does not decrypt under this key (bad padding).
    std::optional<std::string> Decrypt(const std::string& encrypted, std::string* error = nullptr) const;

    // The save's own forms of the two, without a copy of the whole text in between:
    // Encrypt written straight as base64 into the result, in pieces.
    std::optional<std::string> EncryptToBase64(std::string_view unencrypted, std::string* error = nullptr) const;
    // Whether `encrypted` decrypts to exactly `expected`, decoded and decrypted piece by piece.
    bool DecryptsTo(std::string_view encrypted, std::string_view expected) const;
    // Decrypt within the buffer that holds the base64 text: the plain text is left at
    // buffer[offset, offset + size). False (the buffer then undefined) as Decrypt fails.
    bool DecryptInPlace(std::string& buffer, size_t& offset, size_t& size, std::string* error = nullptr) const;

    static std::optional<std::string> StaticEncrypt(const std::string& unencrypted, std::string* error = nullptr);
    static std::optional<std::string> StaticDecrypt(const std::string& encrypted, std::string* error = nullptr);

    // Byte-level steps.
    std::optional<std::vector<uint8_t>> Encrypt(const std::vector<uint8_t>& buffer,
                                                const std::vector<uint8_t>& vector) const;
    std::optional<std::vector<uint8_t>> Decrypt(const std::vector<uint8_t>& buffer,
                                                const std::vector<uint8_t>& vector) const;
    std::optional<std::vector<uint8_t>> Transform(const std::vector<uint8_t>& buffer,
                                                  const std::vector<uint8_t>& vector, bool encrypting) const;

    // Standard base64 with "=" padding and no line breaks.
    static std::string Base64Encode(const uint8_t* data, size_t size);
    // Strict: only the base64 alphabet, a length that is a multiple of 4, at most two "=" at
    // the end. Surrounding white space is ignored.
    static std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text);

private:
    // Runs `size` bytes through the cipher into `out` (room for size + one block).
    bool Run(const uint8_t* in, size_t size, const uint8_t* vector, bool encrypting, uint8_t* out,
             size_t& outSize) const;

    std::vector<uint8_t> _key;
    bool _keyValid = false;
};

} // namespace korvane

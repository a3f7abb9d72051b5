/*
 * Turns text into base64 of a random vector followed by AES-256-CBC cipher text, and back.
 * EncryptToBase64 streams text through the cipher in pieces and encodes as it goes; DecryptsTo
 * streams the other way and compares, while DecryptInPlace decodes and decrypts inside one buffer.
 * The byte-level Encrypt and Decrypt go through Transform to Run and leave base64 and the vector
 * to the caller. The constructors set the key and its valid flag; the const methods only read them
 * and fail without a valid key.
 */
#include "state/Utility_Crypto_Encryptor.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/DeploymentSettings.h"

namespace korvane {

namespace {
// The pointer may be null when the caller wants no reason. It is written only on failure, so
// success leaves the string's old content.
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
// Base64 of `n` bytes at `out` (n a multiple of 3 unless it is the last piece).
char* EncodeInto(const uint8_t* data, size_t n, char* out) {
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        *out++ = kBase64Chars[v >> 18];
        *out++ = kBase64Chars[(v >> 12) & 63];
        *out++ = kBase64Chars[(v >> 6) & 63];
        *out++ = kBase64Chars[v & 63];
    }
    // One byte left makes two characters and two "=": 77 is split into 19 and 16, giving "TQ==".
    if (n - i == 1) {
        uint32_t v = uint32_t(data[i]) << 16;
        *out++ = kBase64Chars[v >> 18];
        *out++ = kBase64Chars[(v >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    } else if (n - i == 2) {
        uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8;
        *out++ = kBase64Chars[v >> 18];
        *out++ = kBase64Chars[(v >> 12) & 63];
        *out++ = kBase64Chars[(v >> 6) & 63];
        *out++ = '=';
    }
    return out;
}

// Strict base64 of `t` (no white space inside, a multiple of 4 characters, at most two "="
// at the end) decoded to `out`, which may be `t` itself: the bytes are never written ahead
// of the characters still to read. The length decoded, or none.
std::optional<size_t> DecodeInto(std::string_view t, uint8_t* out) {
    if (t.size() % 4 != 0) return std::nullopt;
    // At most two are counted, so a third "=" stays among the data characters, where its table
    // value of -1 refuses the text.
    size_t padding = 0;
    while (padding < 2 && padding < t.size() && t[t.size() - 1 - padding] == '=') ++padding;
    const int8_t* values = Base64Values();
    const size_t dataChars = t.size() - padding;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(t.data());
    uint8_t* w = out;
    size_t i = 0;
    for (; i + 4 <= dataChars; i += 4) {
        int32_t a = values[in[i]], b = values[in[i + 1]], c = values[in[i + 2]], d = values[in[i + 3]];
        // A single -1 makes the combined value negative, so one test covers all four characters.
        if ((a | b | c | d) < 0) return std::nullopt;
        uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
        *w++ = uint8_t(v >> 16);
        *w++ = uint8_t(v >> 8);
        *w++ = uint8_t(v);
    }
    // One "=" leaves three characters (18 bits, two bytes), two leave two characters (12 bits, one
    // byte); the spare low bits are shifted out. "TQ==" gives 19 << 6 | 16 = 1232, and 1232 >> 4 =
    // 77.
    uint32_t acc = 0;
    for (; i < dataChars; ++i) {
        int8_t v = values[in[i]];
        if (v < 0) return std::nullopt;
        acc = acc << 6 | uint32_t(v);
    }
    if (padding == 1) {
        *w++ = uint8_t(acc >> 10);
        *w++ = uint8_t(acc >> 2);
    } else if (padding == 2) {
        *w++ = uint8_t(acc >> 4);
    }
    return size_t(w - out);
}

// The result is a view into the caller's text and must not outlive it; text of nothing but white
// space gives an empty view.
std::string_view TrimmedView(std::string_view text) {
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The pieces the streaming steps work in: a multiple of the block and of base64's 3 bytes.
constexpr size_t kPieceBytes = 48 * 1024;

} // namespace

Utility_Crypto_Encryptor::Utility_Crypto_Encryptor() : Utility_Crypto_Encryptor(DeploymentSettings::SaveKey()) {}

// A key that does not decode to 32 bytes is not reported here: _keyValid stays false and later
// calls fail.
Utility_Crypto_Encryptor::Utility_Crypto_Encryptor(const std::string& keyBase64) {
    auto key = Base64Decode(keyBase64);
    if (key && key->size() == kKeyBytes) {
        _key = std::move(*key);
        _keyValid = true;
    }
}

std::string Utility_Crypto_Encryptor::Base64Encode(const uint8_t* data, size_t size) {
    std::string out(4 * ((size + 2) / 3), '\0');
    EncodeInto(data, size, out.data());
    return out;
}

std::optional<std::vector<uint8_t>> Utility_Crypto_Encryptor::Base64Decode(const std::string& text) {
    std::string_view t = TrimmedView(text);
    // Room for the unpadded case, cut to the real length below: 24 characters reserve 18 bytes,
    // and with "==" at the end 16 remain.
    std::vector<uint8_t> out(t.size() / 4 * 3);
    auto n = DecodeInto(t, out.data());
    if (!n) return std::nullopt;
    out.resize(*n);
    return out;
}

bool Utility_Crypto_Encryptor::Run(const uint8_t* in, size_t size, const uint8_t* vector, bool encrypting,
                                   uint8_t* out, size_t& outSize) const {
    outSize = 0;
    // OpenSSL takes and returns lengths as int; the block held back leaves room for the padding in
    // len1 + len2.
    if (!_keyValid || size > size_t(INT32_MAX) - kBlockBytes) return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return false;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, _key.data(), vector, encrypting ? 1 : 0) != 1)
        return false;
    int len1 = 0, len2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &len1, in, int(size)) != 1) return false;
    // Encrypting, this writes the last padded block; decrypting, it checks and strips the padding,
    // so a bad one fails here after `out` has already been partly written.
    if (EVP_CipherFinal_ex(ctx.get(), out + len1, &len2) != 1) return false;
    outSize = size_t(len1 + len2);
    return true;
}

std::optional<std::vector<uint8_t>> Utility_Crypto_Encryptor::Transform(const std::vector<uint8_t>& buffer,
                                                                         const std::vector<uint8_t>& vector,
                                                                         bool encrypting) const {
    // Run takes a bare pointer and the cipher reads 16 bytes from it, so a shorter vector must be
    // stopped here.
    if (vector.size() != kBlockBytes) return std::nullopt;
    // Padding always adds 1 to 16 bytes when encrypting: 32 bytes in become 48 out, which fills
    // this exactly.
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
    return EncryptToBase64(unencrypted, error);
}

std::optional<std::string> Utility_Crypto_Encryptor::Decrypt(const std::string& encrypted, std::string* error) const {
    // DecryptInPlace overwrites its buffer, so the const input is copied first.
    std::string buffer = encrypted;
    size_t offset = 0, size = 0;
    if (!DecryptInPlace(buffer, offset, size, error)) return std::nullopt;
    // The tail is cut before the front, while `offset` still counts from the start of the buffer.
    buffer.resize(offset + size);
    buffer.erase(0, offset);
    return buffer;
}

std::optional<std::string> Utility_Crypto_Encryptor::EncryptToBase64(std::string_view unencrypted,
                                                                     std::string* error) const {
    if (!_keyValid) {
        SetError(error, "the save key setting is not the base64 text of 32 bytes");
        return std::nullopt;
    }
    // Leaves room for the vector and a full block of padding, so the cipher text made here also
    // passes Run's size limit when it is decrypted.
    if (unencrypted.size() > size_t(INT32_MAX) - 2 * kBlockBytes) {
        SetError(error, "the text is too long to encrypt");
        return std::nullopt;
    }
    // A new vector per call makes the same text encrypt differently each time, so results are
    // checked with DecryptsTo, not by comparing two of them.
    uint8_t iv[kBlockBytes];
    if (RAND_bytes(iv, int(kBlockBytes)) != 1) {
        SetError(error, "no random bytes for the initialisation vector");
        return std::nullopt;
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, _key.data(), iv) != 1) {
        SetError(error, "encryption failed");
        return std::nullopt;
    }
    // The vector, then the cipher text, each piece encoded as it comes: the bytes carried
    // between pieces keep every piece but the last a multiple of three.
    const size_t cipherBytes = (unencrypted.size() / kBlockBytes + 1) * kBlockBytes;
    // For 100 bytes of text the cipher text is 112 bytes, with the vector 128, and so 172
    // characters.
    std::string out(4 * ((kBlockBytes + cipherBytes + 2) / 3), '\0');
    char* w = out.data();
    std::vector<uint8_t> piece(kPieceBytes + 2 * kBlockBytes + 3);
    // The vector is treated as bytes carried over from an earlier piece, which puts it in front of
    // the cipher text in the same base64 run.
    size_t carried = kBlockBytes;
    std::copy(iv, iv + kBlockBytes, piece.begin());
    const auto* in = reinterpret_cast<const uint8_t*>(unencrypted.data());
    size_t left = unencrypted.size();
    bool finished = false;
    // Runs once per piece and once more to finish; empty text goes straight to the finishing pass,
    // which still yields one padding block.
    while (!finished) {
        int n = 0;
        if (left > 0) {
            const size_t take = std::min(left, kPieceBytes);
            if (EVP_EncryptUpdate(ctx.get(), piece.data() + carried, &n, in, int(take)) != 1) {
                SetError(error, "encryption failed");
                return std::nullopt;
            }
            in += take;
            left -= take;
        } else {
            if (EVP_EncryptFinal_ex(ctx.get(), piece.data() + carried, &n) != 1) {
                SetError(error, "encryption failed");
                return std::nullopt;
            }
            finished = true;
        }
        const size_t have = carried + size_t(n);
        // A full first piece gives 16 + 49152 = 49168 bytes: 49167 are encoded and 1 is carried.
        // Encoding a remainder early would put "=" in the middle of the text.
        const size_t whole = finished ? have : have / 3 * 3;
        w = EncodeInto(piece.data(), whole, w);
        carried = have - whole;
        std::copy(piece.begin() + std::ptrdiff_t(whole), piece.begin() + std::ptrdiff_t(have), piece.begin());
    }
    out.resize(size_t(w - out.data()));
    return out;
}

bool Utility_Crypto_Encryptor::DecryptsTo(std::string_view encrypted, std::string_view expected) const {
    if (!_keyValid) return false;
    std::string_view t = TrimmedView(encrypted);
    // The least that can decrypt is the vector and one block, 32 bytes: 44 characters pass (33
    // before padding is taken off), 40 do not (30).
    if (t.size() % 4 != 0 || t.size() / 4 * 3 < 2 * kBlockBytes) return false;
    // Pieces of whole groups of four characters; only the last may hold the padding.
    constexpr size_t kChars = kPieceBytes / 3 * 4;
    std::vector<uint8_t> bytes(kPieceBytes + kBlockBytes);
    std::vector<uint8_t> plain(kPieceBytes + 2 * kBlockBytes);
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return false;
    size_t matched = 0;
    bool started = false;
    for (size_t at = 0; at < t.size(); at += kChars) {
        std::string_view chars = t.substr(at, kChars);
        // DecodeInto accepts "=" at the end of whatever it is given, so padding at the end of an
        // inner piece has to be refused here.
        if (at + chars.size() < t.size() && chars.back() == '=') return false;
        auto n = DecodeInto(chars, bytes.data());
        if (!n) return false;
        const uint8_t* data = bytes.data();
        size_t size = *n;
        // The vector arrives with the first piece, so the cipher can only be set up once that
        // piece is decoded.
        if (!started) {
            if (size < kBlockBytes) return false;
            if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, _key.data(), data) != 1) return false;
            data += kBlockBytes;
            size -= kBlockBytes;
            started = true;
        }
        int out = 0;
        if (EVP_DecryptUpdate(ctx.get(), plain.data(), &out, data, int(size)) != 1) return false;
        // The length is tested first, so memcmp never reads past the end of `expected`. The cipher
        // holds the last block back for the final step, so `out` can be less than `size`.
        if (matched + size_t(out) > expected.size() ||
            std::memcmp(plain.data(), expected.data() + matched, size_t(out)) != 0)
            return false;
        matched += size_t(out);
    }
    int out = 0;
    if (!started || EVP_DecryptFinal_ex(ctx.get(), plain.data(), &out) != 1) return false;
    // Equality is required here, not just a fit: a plain text of 100 bytes that matches the start
    // of a 120-byte `expected` is still refused.
    if (matched + size_t(out) != expected.size() ||
        std::memcmp(plain.data(), expected.data() + matched, size_t(out)) != 0)
        return false;
    return true;
}

bool Utility_Crypto_Encryptor::DecryptInPlace(std::string& buffer, size_t& offset, size_t& size,
                                              std::string* error) const {
    offset = size = 0;
    if (!_keyValid) {
        SetError(error, "the save key setting is not the base64 text of 32 bytes");
        return false;
    }
    std::string_view t = TrimmedView(buffer);
    auto* bytes = reinterpret_cast<uint8_t*>(buffer.data());
    // Decoded over the characters themselves, from the start of the buffer.
    auto n = DecodeInto(t, bytes);
    if (!n) {
        SetError(error, "not base64");
        return false;
    }
    // Sixteen bytes would be a vector with no cipher text after it.
    if (*n <= kBlockBytes) {
        SetError(error, "Not a valid encrypted string");
        return false;
    }
    size_t plainSize = 0;
    // Input and output start at the same address, which OpenSSL allows, and the vector in front is
    // not overwritten. The plain text therefore starts at byte 16, and the buffer keeps its old
    // length with leftovers behind it.
    if (!Run(bytes + kBlockBytes, *n - kBlockBytes, bytes, false, bytes + kBlockBytes, plainSize)) {
        SetError(error, "does not decrypt with the save key (wrong key or damaged data)");
        return false;
    }
    offset = kBlockBytes;
    size = plainSize;
    return true;
}

// Builds an encryptor for this one call, so the save key setting is fetched and decoded each time;
// for many texts, keep one object.
std::optional<std::string> Utility_Crypto_Encryptor::StaticEncrypt(const std::string& unencrypted, std::string* error) {
    return Utility_Crypto_Encryptor().Encrypt(unencrypted, error);
}

std::optional<std::string> Utility_Crypto_Encryptor::StaticDecrypt(const std::string& encrypted, std::string* error) {
    return Utility_Crypto_Encryptor().Decrypt(encrypted, error);
}

} // namespace korvane

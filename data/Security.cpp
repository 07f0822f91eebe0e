/*
 * Turns table text into a sealed Base64 file and back. Sealing puts an MD5 digest in front of the
 * text, pads and encrypts the whole, then encodes it; opening undoes those steps in reverse and
 * compares the digest last. Crypt serves the one-shot Encrypt and Decrypt, which neither add nor
 * check a digest. TableCipher instead keeps its key schedule and buffers between files, and Verify
 * is a single use of it. The overloads without a key use the build's table key.
 */
#include "data/Security.h"

#include <nettle/aes.h>
#include <nettle/md5.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "BuildConfig.h"

namespace Data {
namespace {

constexpr size_t kDigestChars = 32;

// PKCS#7: every message ends in 1..16 bytes of its own count.
void Pad(std::string_view in, std::string& out) {
    // A whole block is added when the size already divides by 16, so the last byte is always a
    // count: 5 bytes get eleven 11s, 16 bytes get sixteen 16s.
    const size_t pad = 16 - in.size() % 16;
    out.assign(in);
    out.append(pad, static_cast<char>(pad));
}

// The length of the message without its padding, or none when the padding is not
// whole.
std::optional<size_t> Unpadded(const unsigned char* p, size_t n) {
    if (n == 0 || n % 16 != 0) return std::nullopt;
    const unsigned pad = p[n - 1];
    if (pad == 0 || pad > 16) return std::nullopt;
    // Every padding byte must repeat the count. The start cannot wrap below zero, as n is at least
    // 16 here and pad at most 16.
    for (size_t i = n - pad; i < n; ++i)
        if (p[i] != pad) return std::nullopt;
    return n - pad;
}

// AES-256 needs exactly 32 key bytes; a shorter or longer key text cannot be used.
bool Crypt(std::string_view in, std::string_view key, bool encrypt, std::string& out) {
    if (key.size() != 32) return false;
    const auto* k = reinterpret_cast<const uint8_t*>(key.data());
    aes256_ctx ctx;
    if (encrypt) {
        aes256_set_encrypt_key(&ctx, k);
        // Padding comes before the pointer is taken because it can reallocate `out`. The cipher
        // then runs in place, over a size that is now a multiple of 16.
        Pad(in, out);
        auto* o = reinterpret_cast<uint8_t*>(out.data());
        aes256_encrypt(&ctx, out.size(), o, o);
        return true;
    }
    if (in.empty() || in.size() % 16 != 0) return false;  // a partial block
    aes256_set_decrypt_key(&ctx, k);
    out.assign(in);
    auto* o = reinterpret_cast<uint8_t*>(out.data());
    aes256_decrypt(&ctx, out.size(), o, o);
    const auto n = Unpadded(o, out.size());
    if (!n) return false;  // bad padding
    out.resize(*n);
    return true;
}

// Value of each byte in Base64: 0..63, kPad for "=", kSkip for white space, kBad.
constexpr signed char kPad = -1, kSkip = -2, kBad = -3;
// Built at compile time and indexed by unsigned byte, since a plain char may be negative.
// Everything starts as kBad, so only the characters set afterwards are accepted.
constexpr auto kB64Table = [] {
    std::array<signed char, 256> t{};
    for (auto& v : t) v = kBad;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    t['='] = kPad;
    for (unsigned char c : {' ', '\t', '\r', '\n'}) t[c] = kSkip;
    return t;
}();

}  // namespace

std::string Security::Base64Encode(std::string_view bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        unsigned v =
            (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over. Missing bits count as zero and "=" fills the group to four
    // characters: the single byte 0x41 becomes "QQ==".
    if (size_t rest = bytes.size() - i) {
        unsigned v = (unsigned char)bytes[i] << 16 | (rest == 2 ? (unsigned char)bytes[i + 1] << 8 : 0);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

bool Security::Base64Decode(std::string_view text, std::string& out) {
    // Line breaks and spaces are ignored, as Base64 readers commonly do, so a table
    // file that an editor re-wrapped or ended with a newline still reads.
    out.resize(text.size() / 4 * 3 + 3);
    // The buffer was sized for the most the text can yield, three bytes per four characters, so
    // writes through `o` need no bounds check; the final resize cuts it to what was written.
    char* o = out.data();
    unsigned acc = 0;
    int have = 0, pad = 0;
    for (char ch : text) {
        const signed char v = kB64Table[static_cast<unsigned char>(ch)];
        if (v >= 0) {
            if (pad) return false;  // data after padding
            acc = acc << 6 | static_cast<unsigned>(v);
            // Four 6-bit values make 24 bits, written high byte first: "QUJD" gives 16, 20, 9, 3,
            // which is 0x414243, or "ABC".
            if (++have == 4) {
                *o++ = static_cast<char>(acc >> 16);
                *o++ = static_cast<char>(acc >> 8);
                *o++ = static_cast<char>(acc);
                acc = 0;
                have = 0;
            }
        } else if (v == kPad) {
            // "=" only closes the last group: after two or three characters.
            if (have + pad < 2 || ++pad + have > 4) return false;
            if (have + pad == 4) {
                // Shifts the short group to where a full one would stand, so the bytes come from
                // the same positions. For "QQ==" acc is 0x410; shifted by 12 it is 0x410000, whose
                // top byte is 0x41.
                acc <<= 6 * pad;
                *o++ = static_cast<char>(acc >> 16);
                if (pad == 1) *o++ = static_cast<char>(acc >> 8);
                have = 0;
            }
        } else if (v == kBad) {
            return false;
        }
    }
    if (have != 0) return false;  // an unfinished group, "QQ" or "QQ="
    out.resize(static_cast<size_t>(o - out.data()));
    return true;
}

// The digits must stay lower case: TableCipher::Open compares them character by character, so
// another case would make it refuse the files MakeTableFile writes.
std::string Security::GetMD5String(std::string_view source) {
    md5_ctx md;
    md5_init(&md);
    md5_update(&md, source.size(), reinterpret_cast<const uint8_t*>(source.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&md, sizeof digest, digest);
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(2 * MD5_DIGEST_SIZE);
    for (uint8_t d : digest) {
        out += kHex[d >> 4];
        out += kHex[d & 15];
    }
    return out;
}

std::string Security::Encrypt(std::string_view toEncrypt) { return Encrypt(toEncrypt, build::kTableKey); }
// Empty input still gives one padded block, 24 Base64 characters, so an empty answer means the key
// was not 32 bytes.
std::string Security::Encrypt(std::string_view toEncrypt, std::string_view key) {
    std::string cipher;
    if (!Crypt(toEncrypt, key, true, cipher)) return {};
    return Base64Encode(cipher);
}

std::string Security::Decrypt(std::string_view toDecrypt) { return Decrypt(toDecrypt, build::kTableKey); }
// An encrypted empty message also answers "", the same as a failure. For a table file the result
// still begins with the 32 digest characters.
std::string Security::Decrypt(std::string_view toDecrypt, std::string_view key) {
    std::string cipher, plain;
    if (!Base64Decode(toDecrypt, cipher) || cipher.empty()) return {};
    if (!Crypt(cipher, key, false, plain)) return {};
    return plain;
}

// Defined here so that the header needs no cipher library types.
struct TableCipher::Context {
    aes256_ctx cipher;
    bool ready = false;  // false: the key is not 32 bytes
};

// An unusable key is not reported here; it leaves `ready` false and every Open then answers none.
TableCipher::TableCipher(std::string_view key) : ctx_(std::make_unique<Context>()) {
    if (key.size() != 32) return;
    aes256_set_decrypt_key(&ctx_->cipher, reinterpret_cast<const uint8_t*>(key.data()));
    ctx_->ready = true;
}
// Must be defined where Context is complete, because unique_ptr deletes it here.
TableCipher::~TableCipher() = default;

std::optional<std::string_view> TableCipher::Open(std::string_view file) {
    if (!ctx_->ready) return std::nullopt;
    if (!Security::Base64Decode(file, cipher_) || cipher_.empty()) return std::nullopt;
    if (cipher_.size() % 16 != 0) return std::nullopt;  // a partial block
    // The buffer only grows, so after a larger table its tail holds old bytes. Lengths below
    // therefore come from cipher_ and the padding, never from plain_.size().
    if (plain_.size() < cipher_.size()) plain_.resize(cipher_.size());
    auto* o = reinterpret_cast<uint8_t*>(plain_.data());
    aes256_decrypt(&ctx_->cipher, cipher_.size(), o, reinterpret_cast<const uint8_t*>(cipher_.data()));
    const auto n = Unpadded(o, cipher_.size());
    if (!n) return std::nullopt;  // bad padding
    const std::string_view plain(plain_.data(), *n);
    // Exactly 32 characters is accepted: a digest followed by an empty text, which opens as an
    // empty view rather than none.
    if (plain.size() < kDigestChars) return std::nullopt;
    const std::string_view text = plain.substr(kDigestChars);
    md5_ctx md;
    md5_init(&md);
    md5_update(&md, text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&md, sizeof digest, digest);
    // Ties the prefix length to the digest size, which keeps the index 2 * i + 1 in the loop below
    // at 31 or less, inside the length already checked.
    static_assert(2 * MD5_DIGEST_SIZE == kDigestChars);
    constexpr unsigned len = MD5_DIGEST_SIZE;
    // Compared as text, exactly: an upper-case digit is a different digest.
    static const char* kHex = "0123456789abcdef";
    for (unsigned i = 0; i < len; ++i)
        if (plain[2 * i] != kHex[digest[i] >> 4] || plain[2 * i + 1] != kHex[digest[i] & 15])
            return std::nullopt;
    return text;
}

std::string Security::Verify(std::string_view cipher) { return Verify(cipher, build::kTableKey); }
// The text is copied out because the view points into `gate`, which ends with this call. A refused
// file and an empty table both answer "".
std::string Security::Verify(std::string_view cipher, std::string_view key) {
    TableCipher gate(key);
    auto text = gate.Open(cipher);
    return text ? std::string(*text) : std::string();
}

std::string Security::MakeTableFile(std::string_view csv) { return MakeTableFile(csv, build::kTableKey); }
// The digest covers the text alone and goes first, where Open expects it. An empty text still
// makes a valid file: 32 digest characters plus 16 of padding, 64 characters in Base64.
std::string Security::MakeTableFile(std::string_view csv, std::string_view key) {
    std::string p = GetMD5String(csv);
    p.append(csv);
    return Encrypt(p, key);
}

}  // namespace Data

/*
 * Turns a text into AES-128-CBC cipher text spelt in Base64, and back again. Encrypt pads the
 * text, enciphers it in place and encodes the result. Decrypt runs the same stages in reverse and
 * answers nullopt at the first check that fails. Both take key and chain value from KeyBytes, so
 * one text under one key has one stored form.
 */
#include "profile/Cryptolect.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace Info {
namespace {

std::array<unsigned char, 16> KeyBytes(const std::string& key) {
    std::array<unsigned char, 16> k{};  // a short key text is filled up with zero bytes
    for (size_t i = 0; i < k.size() && i < key.size(); ++i) k[i] = static_cast<unsigned char>(key[i]);
    return k;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Written straight into its final size: the save encodes the whole record every time.
std::string Base64Encode(const unsigned char* p, size_t n) {
    // Rounded up to whole quads: 16 bytes give 18 / 3 * 4 = 24 letters.
    std::string out((n + 2) / 3 * 4, '\0');
    char* o = out.data();
    size_t i = 0;
    // Twelve bits at a time: two letters from one look-up.
    static const std::array<char, 2 * 4096> pairs = [] {
        std::array<char, 2 * 4096> t{};
        for (size_t v = 0; v < 4096; ++v) {
            // Entry v holds the letters for its upper and lower six bits: v = 65 gives "BB".
            t[2 * v] = kAlphabet[v >> 6];
            t[2 * v + 1] = kAlphabet[v & 63];
        }
        return t;
    }();
    for (; i + 3 <= n; i += 3) {
        // Three bytes make two twelve-bit look-ups: "Man" is 0x4D616E, so 0x4D6 gives "TW" and
        // 0x16E gives "Fu".
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        std::memcpy(o, &pairs[2 * (v >> 12)], 2);
        std::memcpy(o + 2, &pairs[2 * (v & 4095)], 2);
        o += 4;
    }
    if (n - i == 1) {
        // The second letter's low four bits stay zero, which Base64Decode insists on: byte 0xFF
        // becomes "/w==".
        const unsigned v = p[i] << 16;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = '=';
        o[3] = '=';
    } else if (n - i == 2) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = '=';
    }
    return out;
}

// '=' is no letter here and gives -1, so padding anywhere but in the final slots fails the decode.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict standard Base64: whole quads, padding only at the end, no stray bits.
std::optional<std::string> Base64Decode(const std::string& s) {
    // Refusing the empty text also keeps the looks at the last two characters below in bounds.
    if (s.empty() || s.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (s.back() == '=') pad = s[s.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(s.size() / 4 * 3);
    for (size_t i = 0; i < s.size(); i += 4) {
        const bool last = i + 4 == s.size();
        int v[4];
        for (int j = 0; j < 4; ++j) {
            const bool padSlot = last && j >= 4 - static_cast<int>(pad);
            v[j] = padSlot ? 0 : Sextet(s[i + j]);
            if (v[j] < 0) return std::nullopt;
        }
        unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += static_cast<char>(bits >> 16);
        if (!(last && pad == 2)) out += static_cast<char>((bits >> 8) & 0xff);
        if (!(last && pad >= 1)) out += static_cast<char>(bits & 0xff);
        // The bits that belong to no byte must be zero: "QQ==" reads as "A", while "QR==" is
        // refused.
        if (last && pad == 2 && (v[1] & 0x0f)) return std::nullopt;
        if (last && pad == 1 && (v[2] & 0x03)) return std::nullopt;
    }
    return out;
}

// Nettle's CBC routines pass the cipher context as an untyped pointer, so these two wrappers
// restore its type.
void Encrypt128(const void* ctx, size_t n, uint8_t* dst, const uint8_t* src) {
    aes128_encrypt(static_cast<const aes128_ctx*>(ctx), n, dst, src);
}
void Decrypt128(const void* ctx, size_t n, uint8_t* dst, const uint8_t* src) {
    aes128_decrypt(static_cast<const aes128_ctx*>(ctx), n, dst, src);
}

}  // namespace

// Each thread keeps one buffer for the cipher text: the save encrypts the whole
// record every time. The key is also the first block's chain value.
std::string Cryptolect::Encrypt(const std::string& text, const std::string& key) {
    auto iv = KeyBytes(key);
    aes128_ctx ctx;
    aes128_set_encrypt_key(&ctx, iv.data());
    thread_local std::vector<unsigned char> cipher;
    // PKCS#7: every message ends in 1..16 bytes of its own count.
    const size_t pad = 16 - text.size() % 16, n = text.size() + pad;
    // The buffer only grows and may be longer than this message, so n, not cipher.size(), bounds
    // the work below.
    if (cipher.size() < n) cipher.resize(n);
    unsigned char* out = cipher.data();
    std::memcpy(out, text.data(), text.size());
    // 20 bytes of text get 12 bytes of value 12; 16 bytes get a whole extra block.
    std::memset(out + text.size(), static_cast<int>(pad), pad);
    cbc_encrypt(&ctx, Encrypt128, AES_BLOCK_SIZE, iv.data(), n, out, out);
    return Base64Encode(out, n);
}

std::optional<std::string> Cryptolect::Decrypt(const std::string& text, const std::string& key) {
    auto bytes = Base64Decode(text);
    // cbc_decrypt takes whole blocks only, and the padding check needs at least one byte to look
    // at.
    if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
    auto iv = KeyBytes(key);
    aes128_ctx ctx;
    aes128_set_decrypt_key(&ctx, iv.data());
    std::string plain(bytes->size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    cbc_decrypt(&ctx, Decrypt128, AES_BLOCK_SIZE, iv.data(), bytes->size(), out,
                reinterpret_cast<const unsigned char*>(bytes->data()));
    const unsigned pad = out[plain.size() - 1];
    if (pad == 0 || pad > 16) return std::nullopt;  // bad padding
    // pad is at most 16 and plain holds at least 16 bytes, so the subtraction cannot wrap.
    for (size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (out[i] != pad) return std::nullopt;
    plain.resize(plain.size() - pad);
    return plain;
}

}  // namespace Info

#include "profile/Cryptolect.h"

#include <openssl/evp.h>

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
    std::string out((n + 2) / 3 * 4, '\0');
    char* o = out.data();
    size_t i = 0;
    // Twelve bits at a time: two letters from one look-up.
    static const std::array<char, 2 * 4096> pairs = [] {
        std::array<char, 2 * 4096> t{};
        for (size_t v = 0; v < 4096; ++v) {
            t[2 * v] = kAlphabet[v >> 6];
            t[2 * v + 1] = kAlphabet[v & 63];
        }
        return t;
    }();
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        std::memcpy(o, &pairs[2 * (v >> 12)], 2);
        std::memcpy(o + 2, &pairs[2 * (v & 4095)], 2);
        o += 4;
    }
    if (n - i == 1) {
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
        if (last && pad == 2 && (v[1] & 0x0f)) return std::nullopt;
        if (last && pad == 1 && (v[2] & 0x03)) return std::nullopt;
    }
    return out;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

// The cipher is looked up once, and each thread keeps one context and one buffer for
// the cipher text: the save encrypts the whole record every time.
const EVP_CIPHER* Aes128Cbc() {
    static const EVP_CIPHER* const cipher = [] {
        const EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
        return c ? c : EVP_aes_128_cbc();
    }();
    return cipher;
}

std::string Cryptolect::Encrypt(const std::string& text, const std::string& key) {
    const auto k = KeyBytes(key);
    thread_local std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    thread_local std::vector<unsigned char> cipher;
    if (cipher.size() < text.size() + 16) cipher.resize(text.size() + 16);
    int n1 = 0, n2 = 0;
    unsigned char* out = cipher.data();
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), Aes128Cbc(), nullptr, k.data(), k.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out, &n1, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + n1, &n2) != 1)
        return {};
    return Base64Encode(out, static_cast<size_t>(n1) + static_cast<size_t>(n2));
}

std::optional<std::string> Cryptolect::Decrypt(const std::string& text, const std::string& key) {
    auto bytes = Base64Decode(text);
    if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
    const auto k = KeyBytes(key);
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    std::string plain(bytes->size() + 16, '\0');
    int n1 = 0, n2 = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k.data(), k.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &n1, reinterpret_cast<const unsigned char*>(bytes->data()),
                          static_cast<int>(bytes->size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + n1, &n2) != 1)
        return std::nullopt;
    plain.resize(static_cast<size_t>(n1) + static_cast<size_t>(n2));
    return plain;
}

}  // namespace Info

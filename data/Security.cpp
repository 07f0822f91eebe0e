/*
 * Seals and opens table text. Going forward, MakeTableFile puts the MD5 digest in front of the
 * text and Encrypt turns the whole into AES output written as Base64. Going back,
 * TableCipher::Open undoes the Base64, decrypts into its own buffers and compares the digest
 * before it hands out the text; Verify is a single Open on a short-lived TableCipher. The
 * overloads without a key pass build::kTableKey on to the ones that take it. Failures are reported
 * through empty strings, false or nullopt.
 */
#include "data/Security.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "BuildConfig.h"

namespace Data {
namespace {

constexpr size_t kDigestChars = 32;

// Lets unique_ptr own the OpenSSL context, so the early returns below release it as well.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// AES-256 needs exactly 32 key bytes; a shorter or longer key text cannot be used.
bool Crypt(std::string_view in, std::string_view key, bool encrypt, std::string& out) {
    if (key.size() != 32) return false;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1)
        return false;
    // Padding adds 1 to 16 bytes when encrypting, so the output can outgrow the input; the 32
    // extra bytes cover that, and the resize below cuts to what was written. For 40 bytes in,
    // Update gives 32 and Final 16, 48 in all.
    out.assign(in.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return false;
    if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1) return false;  // bad padding or partial block
    out.resize(static_cast<size_t>(n1) + static_cast<size_t>(n2));
    return true;
}

// Value of each byte in Base64: 0..63, kPad for "=", kSkip for white space, kBad.
constexpr signed char kPad = -1, kSkip = -2, kBad = -3;
// Filled at compile time and indexed by the byte as unsigned char, so bytes above 127 land on kBad
// instead of a negative index.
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
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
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
    if (size_t rest = bytes.size() - i) {
        // The one or two bytes left sit at the top of the 24 bits with zeros below. "A" is 65 <<
        // 16, whose first two sextets are both 16, giving "QQ=="; "AB" gives "QUI=".
        unsigned v = (unsigned char)bytes[i] << 16 | (rest == 2 ? (unsigned char)bytes[i + 1] << 8 : 0);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Collects six bits per character in acc and writes three bytes whenever four characters are
// complete. When it answers false, out holds leftover scratch bytes and must not be used.
bool Security::Base64Decode(std::string_view text, std::string& out) {
    // Line breaks and spaces are ignored, as Base64 readers commonly do, so a table
    // file that an editor re-wrapped or ended with a newline still reads.
    out.resize(text.size() / 4 * 3 + 3);
    char* o = out.data();
    unsigned acc = 0;
    int have = 0, pad = 0;
    for (char ch : text) {
        const signed char v = kB64Table[static_cast<unsigned char>(ch)];
        if (v >= 0) {
            if (pad) return false;  // data after padding
            acc = acc << 6 | static_cast<unsigned>(v);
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
                // Moves the short group up to where a full one would stand. "QQ==" has acc 1040;
                // shifted by 12 bits, its top byte is 65, "A". One "=" means two bytes, two mean
                // one.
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
    // The buffer was sized from the text length, white space and padding included, so it is cut to
    // the bytes really written.
    out.resize(static_cast<size_t>(o - out.data()));
    return true;
}

std::string Security::GetMD5String(std::string_view source) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(source.data(), source.size(), digest, &len, EVP_md5(), nullptr) != 1) return {};
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned i = 0; i < len; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string Security::Encrypt(std::string_view toEncrypt) { return Encrypt(toEncrypt, build::kTableKey); }
// Empty input still gives a non-empty result, because padding fills one whole block: 16 bytes, or
// 24 Base64 characters. An empty result therefore means failure.
std::string Security::Encrypt(std::string_view toEncrypt, std::string_view key) {
    std::string cipher;
    if (!Crypt(toEncrypt, key, true, cipher)) return {};
    return Base64Encode(cipher);
}

std::string Security::Decrypt(std::string_view toDecrypt) { return Decrypt(toDecrypt, build::kTableKey); }
std::string Security::Decrypt(std::string_view toDecrypt, std::string_view key) {
    std::string cipher, plain;
    // Empty or all-blank text decodes successfully to no bytes, but a padded cipher has at least
    // one block, so it is turned away here.
    if (!Base64Decode(toDecrypt, cipher) || cipher.empty()) return {};
    if (!Crypt(cipher, key, false, plain)) return {};
    return plain;
}

struct TableCipher::Context {
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> cipher{EVP_CIPHER_CTX_new()};
    bool ready = false;  // false: no context, or the key is not 32 bytes
};

// Does the costly key setup once. A failure is not reported here: ready stays false and Open then
// answers nullopt.
TableCipher::TableCipher(std::string_view key) : ctx_(std::make_unique<Context>()) {
    if (key.size() != 32 || !ctx_->cipher) return;
    ctx_->ready = EVP_DecryptInit_ex(ctx_->cipher.get(), EVP_aes_256_ecb(), nullptr,
                                     reinterpret_cast<const unsigned char*>(key.data()), nullptr) == 1;
}
// Defined here, where Context is complete, because unique_ptr needs the full type to delete it.
TableCipher::~TableCipher() = default;

std::optional<std::string_view> TableCipher::Open(std::string_view file) {
    if (!ctx_->ready) return std::nullopt;
    if (!Security::Base64Decode(file, cipher_) || cipher_.empty()) return std::nullopt;
    EVP_CIPHER_CTX* c = ctx_->cipher.get();
    // Null cipher and key keep the key schedule and start a fresh message.
    if (EVP_DecryptInit_ex(c, nullptr, nullptr, nullptr, nullptr) != 1) return std::nullopt;
    // Only ever grows, so bytes of an earlier, longer table may follow the current one; the length
    // must come from n1 + n2, not from plain_.size().
    if (plain_.size() < cipher_.size() + 32) plain_.resize(cipher_.size() + 32);
    auto* o = reinterpret_cast<unsigned char*>(plain_.data());
    int n1 = 0, n2 = 0;
    if (EVP_DecryptUpdate(c, o, &n1, reinterpret_cast<const unsigned char*>(cipher_.data()),
                          static_cast<int>(cipher_.size())) != 1 ||
        EVP_DecryptFinal_ex(c, o + n1, &n2) != 1)
        return std::nullopt;  // bad padding or a partial block
    const std::string_view plain(plain_.data(), static_cast<size_t>(n1) + static_cast<size_t>(n2));
    if (plain.size() < kDigestChars) return std::nullopt;
    const std::string_view text = plain.substr(kDigestChars);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr) != 1 ||
        len * 2 != kDigestChars)
        return std::nullopt;
    // Compared as text, exactly: an upper-case digit is a different digest.
    static const char* kHex = "0123456789abcdef";
    for (unsigned i = 0; i < len; ++i)
        if (plain[2 * i] != kHex[digest[i] >> 4] || plain[2 * i + 1] != kHex[digest[i] & 15])
            return std::nullopt;
    // Points into plain_, which the next Open overwrites. A file sealed from empty text gives an
    // empty view here, which is not the same as nullopt.
    return text;
}

std::string Security::Verify(std::string_view cipher) { return Verify(cipher, build::kTableKey); }
// Copies the text out because the view dies with the local gate. The empty string stands for both
// a failed check and a table without text; call Open where the two must be told apart.
std::string Security::Verify(std::string_view cipher, std::string_view key) {
    TableCipher gate(key);
    auto text = gate.Open(cipher);
    return text ? std::string(*text) : std::string();
}

std::string Security::MakeTableFile(std::string_view csv) { return MakeTableFile(csv, build::kTableKey); }
std::string Security::MakeTableFile(std::string_view csv, std::string_view key) {
    // The digest is taken over the plain text alone and placed first, which is the layout Open
    // splits at kDigestChars.
    std::string p = GetMD5String(csv);
    p.append(csv);
    return Encrypt(p, key);
}

}  // namespace Data

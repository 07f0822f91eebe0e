#pragma once
// Table files are the CSV text prefixed with its MD5 digest (32 lowercase hex
// digits), encrypted with AES-256-ECB / PKCS#7 under the table key, written as
// Base64. The key is the 32 characters of the build's table key taken as bytes.
// Every operation answers the empty text when its input cannot be decoded, so a
// damaged or tampered file simply reads as an empty table.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Data {

// Opens table files one after another with one key: the key schedule is made
// once and the decoding buffers are reused, so reading many tables allocates
// nothing per table once the buffers have grown. This is the whole gate every
// table goes through (Base64, AES, digest check) and nothing else.
class TableCipher {
public:
    explicit TableCipher(std::string_view key);
    ~TableCipher();
    TableCipher(const TableCipher&) = delete;
    TableCipher& operator=(const TableCipher&) = delete;

    // The checked content of a table file (the text after the digest), or none
    // when it is not Base64, does not decrypt or its digest does not match. The
    // view lives in this object until the next Open.
    std::optional<std::string_view> Open(std::string_view file);

private:
    struct Context;
    std::unique_ptr<Context> ctx_;
    std::string cipher_, plain_;
};

class Security {
public:
    // The CSV text of a table file, or "" when the file does not decode or its
    // digest does not match the text.
    static std::string Verify(std::string_view cipher);
    static std::string Verify(std::string_view cipher, std::string_view key);
    // 32 lowercase hexadecimal digits of the MD5 digest of the bytes.
    static std::string GetMD5String(std::string_view source);
    // Base64 of the AES-256-ECB cipher of the bytes (the producer side, for tablegen).
    static std::string Encrypt(std::string_view toEncrypt);
    static std::string Encrypt(std::string_view toEncrypt, std::string_view key);
    // Inverse of Encrypt; "" when the text is not Base64 or does not decrypt.
    static std::string Decrypt(std::string_view toDecrypt);
    static std::string Decrypt(std::string_view toDecrypt, std::string_view key);
    // The whole producer side: digest prefix, then Encrypt.
    static std::string MakeTableFile(std::string_view csv);
    static std::string MakeTableFile(std::string_view csv, std::string_view key);

    // Standard Base64 with padding; decoding is strict (no white space, length a
    // multiple of 4) and answers false on anything else.
    static std::string Base64Encode(std::string_view bytes);
    static bool Base64Decode(std::string_view text, std::string& out);
};

}  // namespace Data

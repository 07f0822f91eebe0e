#pragma once
// The save record's stored form: UTF-8 text -> AES-128-CBC (PKCS#7) -> Base64. Key and
// IV are the same 16 bytes: the key text cut after 16 bytes or filled up with zero
// bytes. No state.
#include <optional>
#include <string>

namespace Info {

class Cryptolect {
public:
    static std::string Encrypt(const std::string& textToEncrypt, const std::string& key);
    // None when the text is not strict Base64, not a whole number of cipher blocks,
    // or its padding does not check out (a wrong key or a damaged text).
    static std::optional<std::string> Decrypt(const std::string& textToDecrypt, const std::string& key);
};

}  // namespace Info

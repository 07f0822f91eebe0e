/*
 * Pins the sealed file format in three steps: known cipher and digest values, then whole files,
 * then Base64 alone. The middle test builds its files with Encrypt and GetMD5String themselves, so
 * it relies on the first test to show that those two are right. A sealed file is the text's MD5
 * digest followed by the text, encrypted together.
 */
#include "data/Security.h"

#include <gtest/gtest.h>

using Data::Security;

namespace {
const std::string kKey = "0123456789abcdef0123456789abcdef";
}

// Pins the file format to values computed with a separate AES/MD5 tool, so the key
// is taken as its 32 character bytes and the padding and encoding are standard.
TEST(Security, MatchesIndependentCipherAndDigest) {
    EXPECT_EQ(Security::Encrypt("grill,7", kKey), "GvQ116R1MnfRKe+R+2YcXQ==");
    EXPECT_EQ(Security::Decrypt("GvQ116R1MnfRKe+R+2YcXQ==", kKey), "grill,7");
    EXPECT_EQ(Security::GetMD5String("grill,7"), "115226782bcd7c75e39273dc9a6ab0ee");
    EXPECT_EQ(Security::GetMD5String(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Security, VerifyAcceptsOnlyAnIntactFile) {
    const std::string csv = "1,2\r\n3,4\n";
    const std::string digest = Security::GetMD5String(csv);
    std::string upper = digest;
    // Needs a digest with at least one letter a to f; with digits only, upper would equal digest
    // and the case below would wrongly expect a refusal.
    for (char& c : upper)
        if (c >= 'a' && c <= 'f') {
            c = char(c - 'a' + 'A');  // one hex digit in upper case
            break;
        }
    std::string flipped = digest;
    // Index 31 is the last of the 32 hex digits, and the swap changes it whatever it was.
    flipped[31] = flipped[31] == '0' ? '1' : '0';

    // A refusal is an empty string, so an intact file with empty text gives the same answer as a
    // damaged one.
    struct Case {
        const char* what;
        std::string file;
        std::string want;
    } cases[] = {
        {"intact", Security::Encrypt(digest + csv, kKey), csv},
        {"intact with a trailing newline", Security::Encrypt(digest + csv, kKey) + "\n", csv},
        {"one digest digit upper case", Security::Encrypt(upper + csv, kKey), ""},
        {"last digest digit changed", Security::Encrypt(flipped + csv, kKey), ""},
        {"text changed after the digest", Security::Encrypt(digest + "1,2\r\n3,5\n", kKey), ""},
        {"shorter than a digest", Security::Encrypt("abc", kKey), ""},
        {"empty text with its digest", Security::Encrypt(Security::GetMD5String(""), kKey), ""},
        {"another key", Security::Encrypt(digest + csv, "fedcba9876543210fedcba9876543210"), ""},
        {"not Base64", "this is not a table!", ""},
        {"Base64 of a partial block", "QUJD", ""},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Security::Verify(c.file, kKey), c.want) << c.what;
}

TEST(Security, Base64RoundTripsEveryTailLength) {
    for (const std::string& s :
         std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10", 3)}) {
        std::string back;
        ASSERT_TRUE(Security::Base64Decode(Security::Base64Encode(s), back));
        EXPECT_EQ(back, s);
    }
    std::string out;
    for (const char* bad : {"QQ=", "Q===", "QQ=A", "QQ==QQ==", "Q@==", "=QQQ"})
        EXPECT_FALSE(Security::Base64Decode(bad, out)) << bad;
}

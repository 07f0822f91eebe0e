#pragma once
// The string table of the player's language. Every text a player reads is looked up
// here by key; a key the table lacks shows the key itself, so a gap is visible on
// screen instead of an empty label.
//
// The table files are plain UTF-8 text under resources/Data/ (English, JP, Korean,
// Chinese_Traditional, Chinese_Simplified, Indonesia_Ind, German_de, Spanish), one
// "key = value" entry a line; see ParseTable for the exact line rules.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/Format.h"

class Localization {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // The table of the current world; made on first use, which loads the language.
    static Localization& Singleton();

    Localization();

    // (Re)loads the table of the profile's language option. A code outside the
    // known languages keeps the file name used before; a table file that is
    // missing keeps the table in force.
    void LoadLanguage();
    void LoadLanguage(int langOption);

    // The text of `key`: "" for an empty key, the key itself when the table lacks it.
    static std::string getString(std::string_view key);
    // getString(key) with "{0}", "{1}"… filled from `args`; unchanged when there are none.
    static std::string getStringFormat(std::string_view key, const std::vector<Format::Arg>& args);
    template <class... A>
    requires(sizeof...(A) > 0) static std::string getStringFormat(std::string_view key, const A&... args) {
        return getStringFormat(key, std::vector<Format::Arg>{Format::Arg(args)...});
    }

    // The text of `key` for a count: "<key>_One" when the count is 1 and the table has
    // that form (the singular: "Get {0} full steak"), else `key`.
    static std::string getStringCount(std::string_view key, long long count);

    // Instance lookups (the statics above go through the current world's table).
    std::string Get(std::string_view key);
    bool Has(std::string_view key) const { return languageDic.find(key) != languageDic.end(); }

    // The language codes of the profile's option and their file names.
    static constexpr int kLanguageCount = 8;
    // The file name of a code, or "" outside 0..7.
    static std::string_view FileNameOf(int langOption);
    // The language tag the renderer picks its face by, for a table file name: "ja",
    // "ko", "zh-cn", "zh-tw", or "" for the languages in Latin script.
    static std::string TextLanguageOf(std::string_view fileName);
    // The code the profile currently holds (0 English when none is stored yet).
    static int ProfileLanguage();

    // Parses a table text into `out`, adding to what it holds (later lines win).
    // Lines end with LF, CR or both; a line starting with "//" is a comment; the
    // key is the text before the first '=' (or the whole line), the value the rest
    // after that '=' and any '=' right behind it; both are trimmed; "\n" in a value
    // is a line break; a key alone maps to "". Returns the number of entries read.
    static size_t ParseTable(std::string_view text, Table& out);

    // Replaces the table by a parsed text, as if it were the file `name` (tests, tools).
    void LoadFromText(std::string_view name, std::string_view text);

    // Which file the table came from ("" until one loaded), and its entries.
    std::string fileName;
    Table languageDic;

    // Counts the successful loads, so texts on screen can tell that the language
    // changed since they were filled.
    uint64_t revision() const { return revision_; }

private:
    uint64_t revision_ = 0;
    std::string triedEmpty_;  // a file that was empty or missing: not reread on every lookup
};

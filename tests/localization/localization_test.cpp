/*
 * Follows a text from a line of a string table to the label on screen: parsing, number formats,
 * placeholders, choice of language and the component that shows the result. LocWorld gives a test
 * its own folder, preferences and world. Tables and the language preference have to be written
 * before the first use of Localization, since that is when a language is loaded; later changes
 * need LoadLanguage. The number culture is shared by all formatting, so tests that depend on it
 * set it first, directly or through the world's locale.
 */
#include "presentation/Localization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "BuildConfig.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"
#include "presentation/Localize.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using engine::World;

namespace {

// A world of its own with string tables written by the test into a fresh folder.
struct LocWorld {
    // Static because it runs in the constructor's initializer list, before any member exists.
    static zt::TestWorldOptions Options(std::string locale) {
        zt::TestWorldOptions o;
        o.locale = std::move(locale);
        return o;
    }
    explicit LocWorld(std::string locale = "en_US") : tw(Options(std::move(locale))) {
        fs::create_directories(tw.dir / "Data");
    }
    // The file is named without folder or ending: "Korean" becomes Data/Korean.txt.
    void Write(const std::string& file, const std::string& text) { tw.Write("Data/" + file + ".txt", text); }

    // Must stay the first member. Members are initialised in the order they are declared, and
    // prefs and world below are both taken from tw.
    zt::TestWorld tw;
    std::shared_ptr<engine::IPrefsStore> prefs = tw.prefs;
    World* world = &tw.world();
};

// ParseTable adds to the table it is given, so each text starts with an empty one.
Localization::Table Parse(const std::string& text) {
    Localization::Table t;
    Localization::ParseTable(text, t);
    return t;
}

}  // namespace

TEST(StringTableLines, EachLineRule) {
    struct Case {
        const char* text;
        Localization::Table want;
    };
    // Windows, old Mac and Unix line ends all separate entries, a written \n becomes a real line
    // break, and the last of two equal keys wins. The byte order mark is a literal of its own
    // because the b of "bom" would otherwise be read as one more hex digit of the escape.
    const Case cases[] = {
        {"msg_Exit = Do you want to quit?", {{"msg_Exit", "Do you want to quit?"}}},
        {"  key \t=\t  padded value  ", {{"key", "padded value"}}},
        {"// a comment = not an entry\nk=v", {{"k", "v"}}},
        {"k==a=b", {{"k", "a=b"}}},   // '=' right after the key's '=' are dropped…
        {"k = = a", {{"k", "= a"}}},  // …but not once a blank separates them
        {"=k=v", {{"k", "v"}}},       // a leading '=' makes no key
        {"k", {{"k", ""}}},           // a key alone
        {"k =", {{"k", ""}}},
        {"\n=\n===\n   \n", {}},  // nothing at all
        {" = v", {}},             // a key of blanks could never be looked up
        {"two = line one\\nline two", {{"two", "line one\nline two"}}},
        {"a=1\r\nb=2\rc=3\nd=4", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        {"a=first\na=second", {{"a", "second"}}},
        {"\xEF\xBB\xBF"
         "bom=ok",
         {{"bom", "ok"}}},
        {"fmt = {0} of {1:#,###}", {{"fmt", "{0} of {1:#,###}"}}},
        {"ko = 게임을 종료할까요?", {{"ko", "게임을 종료할까요?"}}},
        {"jp\u3000=\u3000はい\u3000\u00A0", {{"jp", "はい"}}},  // ideographic and no-break spaces trim too
    };
    for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.want) << "text: " << c.text;
}

TEST(NumberFormats, EnglishAndGermanSeparators) {
    LocWorld w;
    struct Case {
        Format::Arg value;
        const char* format;
        const char* english;
        const char* german;
    };
    // N0 writes zero as "0", whereas #,### writes nothing, also for 0.4, which rounds to zero.
    // Padding counts digits and not the sign, so -5 as "00" is "-05". The smallest int64_t is here
    // because its positive counterpart does not fit the type, so simply negating it would
    // overflow.
    const Case cases[] = {
        {1234567, "N0", "1,234,567", "1.234.567"},
        {0, "N0", "0", "0"},
        {-1234, "N0", "-1,234", "-1.234"},
        {1234.5, "N0", "1,235", "1.235"},  // halves round away from zero
        {2.5, "N0", "3", "3"},
        {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808",
         "-9.223.372.036.854.775.808"},
        {0, "#,###", "", ""},  // nothing at all for zero
        {999, "#,###", "999", "999"},
        {1000, "#,###", "1,000", "1.000"},
        {-25000, "#,###", "-25,000", "-25.000"},
        {0.4, "#,###", "", ""},
        {5, "00", "05", "05"},
        {123, "00", "123", "123"},
        {-5, "00", "-05", "-05"},
        {5, "D2", "05", "05"},
        {7, "D3", "007", "007"},
        {12345, "D4", "12345", "12345"},
        {0, "D1", "0", "0"},
        {-3, "D2", "-03", "-03"},
        {0, "###.#", "", ""},
        {12.25, "###.#", "12.3", "12,3"},
        {100, "###.#", "100", "100"},
        {0.5, "###.#", ".5", ",5"},
        {12.0, "###.#", "12", "12"},
        {65.3, "00.00", "65.30", "65,30"},
        {7.25, "00.00", "07.25", "07,25"},
        {0.1 + 0.2, "", "0.3", "0,3"},  // fifteen digits, not the binary noise
        {1.5 + 0.1, "", "1.6", "1,6"},
        {7.6, "00.", "08", "08"},  // a point with no digit places after it
        {"text", "#,###", "text", "text"},
    };
    // Every row runs in both cultures. The last one set is German, so the clocks after the loop
    // are checked under a culture with other separators.
    for (const auto& c : cases) {
        Format::SetCulture(Format::Culture::FromLocale("en_US.UTF-8"));
        EXPECT_EQ(Format::Value(c.value, c.format), c.english) << c.format;
        Format::SetCulture(Format::Culture::FromLocale("de_DE.UTF-8"));
        EXPECT_EQ(Format::Value(c.value, c.format), c.german) << c.format;
    }
    // Every clock writes m:ss (h:mm:ss from an hour on) in every culture; the shift's
    // rounds its seconds up, so 0:00 is the end.
    EXPECT_EQ(Format::ShiftClock(65.3), "1:06");
    // 7.25 seconds round up to 8. A negative time, as on the next line, is held at 0:00.
    EXPECT_EQ(Format::ShiftClock(7.25), "0:08");
    EXPECT_EQ(Format::ShiftClock(-2), "0:00");
    // 449 minutes are 7 hours and 29 minutes, so the hour form is used; 599 seconds stay below an
    // hour and keep the short one.
    EXPECT_EQ(Format::Clock(449 * 60), "7:29:00");
    EXPECT_EQ(Format::Clock(599), "9:59");
    // Unlike the bare #,### pattern, both helpers write a zero.
    EXPECT_EQ(Format::Thousands(0), "0");
    EXPECT_EQ(Format::ThousandsOrZero(0), "0");
}

TEST(NumberFormats, CultureFollowsTheSystemLocale) {
    struct Case {
        const char* locale;
        const char* group;
    };
    // Language alone does not decide: es_ES groups with a point but es_MX with a comma, and de_CH
    // differs from de_DE. The encoding after the point may be absent, and "C" or an empty locale
    // gets the comma.
    const Case cases[] = {{"en_US.UTF-8", ","},
                          {"ja_JP", ","},
                          {"ko_KR.UTF-8", ","},
                          {"zh_TW", ","},
                          {"de_DE.UTF-8", "."},
                          {"es_ES", "."},
                          {"id_ID", "."},
                          {"es_MX", ","},
                          {"fr_FR", "\u00A0"},
                          {"C", ","},
                          {"", ","},
                          {"de_CH", "\u2019"}};
    for (const auto& c : cases) EXPECT_EQ(Format::Culture::FromLocale(c.locale).group, c.group) << c.locale;

    // No SetCulture here: creating the world with a German locale is enough to switch the
    // formatting.
    LocWorld w("de_DE.UTF-8");
    EXPECT_EQ(Format::N0(1234567), "1.234.567");
}

TEST(CompositeFormat, FillsAndKeepsWhatItCannotFill) {
    LocWorld w;
    Format::SetCulture(Format::Culture::FromLocale("en_US"));
    struct Case {
        const char* pattern;
        std::vector<Format::Arg> args;
        const char* want;
    };
    // A width pads on the left when positive and on the right when negative, so 7 in {0,5} gets
    // four blanks before it. Doubled braces come out as single ones and are not filled, even with
    // an argument at hand. One damaged placeholder does not stop the rest: {x} stays, and the {0}
    // after it is filled.
    const Case cases[] = {
        {"{0}/{1}", {3, 8}, "3/8"},
        {"{0:#,###} coins", {5000}, "5,000 coins"},
        {"{0:D2}.{1:D2}", {5, 7}, "05.07"},
        {"{1} {0}", {"coins", 1200}, "1,200 coins"},  // a plain whole number is grouped
        {"{0} and {0}", {400}, "400 and 400"},
        {"{{0}} stays", {1}, "{0} stays"},
        {"[{0,5}] [{0,-3}]", {7}, "[    7] [7  ]"},
        {"Coins x{0}", {1.5}, "Coins x1.5"},
        // A damaged table must not take the game down: what cannot be filled shows as written.
        {"{1} needs two", {1}, "{1} needs two"},
        {"{0", {1}, "{0"},
        {"{x} and {0}", {1}, "{x} and 1"},
        {"a } b", {1}, "a } b"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::Composite(c.pattern, c.args), c.want) << c.pattern;
}

TEST(Localization, LooksUpLoadsAndKeepsThePreviousTable) {
    LocWorld w;
    w.Write("English", "msg_Exit = Quit?\ngreet = Hello {0}\n");
    w.Write("Korean", "msg_Exit = 게임을 종료할까요?\n");
    auto& loc = Localization::Singleton();  // the profile holds no language yet: English
    EXPECT_EQ(loc.fileName, "English");
    EXPECT_EQ(Localization::getString("msg_Exit"), "Quit?");
    EXPECT_EQ(Localization::getString(""), "");
    // An unknown key comes back as itself, so a missing text shows up on screen as its key.
    EXPECT_EQ(Localization::getString("no_such_key"), "no_such_key");
    // With no arguments the placeholder stays, giving "Hello {0}".
    EXPECT_EQ(Localization::getStringFormat("greet", std::vector<Format::Arg>{}),
              Localization::getString("greet"));
    EXPECT_EQ(Localization::getStringFormat("greet", "chef"), "Hello chef");

    // Code 2 is Korean. Changing the preference does nothing by itself; LoadLanguage without an
    // argument reads it.
    w.prefs->SetInt("lang_Option", 2);
    loc.LoadLanguage();
    EXPECT_EQ(Localization::getString("msg_Exit"), "게임을 종료할까요?");
    EXPECT_EQ(Localization::getString("greet"), "greet");  // the old table is gone, not merged

    // An unknown code and a missing file both keep the table in force.
    for (int code : {9, -1, 3}) {
        w.prefs->SetInt("lang_Option", code);
        loc.LoadLanguage();
        // English is on disk too, yet a failed load does not fall back to it while another table
        // is in force.
        EXPECT_EQ(loc.fileName, "Korean") << code;
        EXPECT_EQ(Localization::getString("msg_Exit"), "게임을 종료할까요?") << code;
    }
}

TEST(Localization, NothingLoadedYetFallsBackToEnglish) {
    for (int code : {42, 6}) {  // a damaged preference; a language whose file is missing
        // A new world for each code, so that the second pass also starts with no table loaded.
        LocWorld w;
        w.Write("English", "msg_Exit = Quit?\n");
        w.prefs->SetInt("lang_Option", code);
        EXPECT_EQ(Localization::getString("msg_Exit"), "Quit?") << code;
        EXPECT_EQ(Localization::Singleton().fileName, "English") << code;
    }
}

TEST(Localization, EveryShippedLanguageLoads) {
    LocWorld w;
    // The test's own folder holds no tables, so the shipped ones are found through this extra
    // root.
    w.world->resources.AddRoot(build::kSourceResources);
    auto& loc = Localization::Singleton();
    for (int code = 0; code < Localization::kLanguageCount; ++code) {
        loc.LoadLanguage(code);
        // A failed load keeps the previous table and its name, so comparing the name catches a
        // language whose file is missing.
        EXPECT_EQ(loc.fileName, Localization::FileNameOf(code));
        // Getting the key back would mean that the table lacks the entry.
        EXPECT_NE(Localization::getString("msg_Exit"), "msg_Exit") << loc.fileName;
        EXPECT_EQ(Localization::getStringFormat("InGame3", 3, 8), "3/8") << loc.fileName;
        // The key page (F1) names both fullscreen keys the window takes.
        const std::string keys = Localization::getString("keys_Body");
        EXPECT_NE(keys.find("F11"), std::string::npos) << loc.fileName;
        EXPECT_NE(keys.find("Alt+Enter"), std::string::npos) << loc.fileName;
    }
}

TEST(LocalizeComponent, FillsFromTemplateAndFollowsTheLanguage) {
    LocWorld w;
    w.Write("English", "ui_Start = Open Shop\nstock = Meat in stock: {0:#,###}\n");
    w.Write("JP", "ui_Start = 開店\nstock = お肉の在庫：{0:#,###}\n");
    auto tree = engine::Templates::BuildFromText(
        R"({"name": "root", "children": [
              {"name": "label", "components": [{"type": "Text", "text": "?"}, {"type": "Localize", "key": "ui_Start"}]},
              {"name": "stock", "components": [{"type": "Text"}, {"type": "Localize", "key": "stock", "value": 12000}]}]})",
        "test");
    ASSERT_TRUE(tree);
    // The scene takes ownership of the tree; root only points into it.
    engine::Node* root = w.world->sceneRoot().Adopt(std::move(tree));
    w.world->Step(1.f / 60);
    auto* label = root->Find("label")->GetComponent<engine::Text>();
    auto* stock = root->Find("stock")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "Open Shop");
    EXPECT_EQ(stock->text, "Meat in stock: 12,000");

    // Code 1 is JP. The labels change with the next step, and the stock keeps its 12,000 although
    // only the pattern was replaced.
    Localization::Singleton().LoadLanguage(1);
    w.world->Step(1.f / 60);
    EXPECT_EQ(label->text, "開店");
    EXPECT_EQ(stock->text, "お肉の在庫：12,000");

    auto* loc = root->Find("stock")->GetComponent<Localize>();
    // SetParam and Set take effect at once, with no step in between.
    loc->SetParam(Format::Arg(7));
    EXPECT_EQ(stock->text, "お肉の在庫：7");
    // An empty key hides the whole node, and a real key brings it back. The value 7 is still set
    // but goes unused, as ui_Start has no placeholder.
    loc->Set("");
    EXPECT_FALSE(root->Find("stock")->activeSelf());
    loc->Set("ui_Start");
    EXPECT_TRUE(root->Find("stock")->activeSelf());
    EXPECT_EQ(stock->text, "開店");
}

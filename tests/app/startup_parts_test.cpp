// Pieces of the start-up that stand alone: the first-run language, the language
// suffix of pictures and the shared picture cache, the daily reminder's time and
// the country code.
#include <gtest/gtest.h>

#include <string>

#include "AppFixture.h"
#include "app/GameManager.h"
#include "app/Title.h"
#include "platform/services/StartupServices.h"
#include "profile/My.h"

namespace {

// The language part decides, and the region matters only for zh: TW and HK give 3, CN or no region
// gives 4. Charset and modifier are ignored, the first entry of a list such as "es:en" counts, and
// languages without an entry, like fr or C, fall back to 0.
TEST(StartupParts, FirstRunLanguageFromTheSystemLocale) {
    struct Case {
        const char* locale;
        int lang;
    };
    for (Case c :
         {Case{"es_ES.UTF-8", 7}, Case{"fr_FR.UTF-8", 0}, Case{"ko_KR.UTF-8", 2}, Case{"ja", 1},
          Case{"zh_TW.UTF-8", 3}, Case{"zh_HK", 3}, Case{"zh_CN.UTF-8", 4}, Case{"zh", 4}, Case{"id_ID", 5},
          Case{"de_AT.UTF-8@euro", 6}, Case{"es:en", 7}, Case{"C", 0}, Case{"", 0}, Case{"en_US", 0}}) {
        EXPECT_EQ(GameManager::LanguageFromLocale(c.locale), c.lang) << c.locale;
    }
}

TEST(StartupParts, LocalPicturesTakeTheLanguageSuffixAndShareOneCache) {
    zt::HarnessOptions o = apptest::On("Lobby");
    o.extraResourceRoots.push_back(apptest::Fixture("tutorial"));
    zt::GameHarness h(o);
    auto& gm = GameManager::Singleton();
    auto& my = Info::My::Singleton();
    struct Case {
        int lang;
        const char* file;
    };
    // One base name gives different files as the language changes, so the cache has to tell the
    // suffixed names apart. Otherwise the second round would get title_e back.
    for (Case c : {Case{0, "title_e"}, Case{1, "title_j"}, Case{2, "title"}, Case{7, "title_e"}}) {
        my.lang_Option = c.lang;
        auto s = gm.Get_Local_Image("Texture/Game/BG/", "title");
        ASSERT_TRUE(s) << c.lang;
        EXPECT_EQ(s->path, std::string("Texture/Game/BG/") + c.file);
    }
    my.lang_Option = 1;
    auto tuto1 = gm.Get_Tuto_Image(1);
    ASSERT_TRUE(tuto1);
    EXPECT_EQ(tuto1->path, "Texture/Tutorial/Tutorial_v1");
    my.lang_Option = 0;
    ASSERT_TRUE(gm.Get_Tuto_Image(2));
    EXPECT_EQ(gm.Get_Tuto_Image(2)->path, "Texture/Tutorial/Tutorial_v2_e");

    // One key names one picture for the run, whichever getter loaded it.
    auto ruby = gm.Get_PassIcon(0);
    ASSERT_TRUE(ruby);
    // The folder is made up, yet the same picture comes back: the key is the file name alone. Two
    // pictures in different folders must therefore not share a name.
    EXPECT_EQ(gm.Get_Any_Image("Somewhere/Else/", "icon_Ruby"), ruby);
    // A picture that is missing is not remembered.
    EXPECT_FALSE(gm.GetIcon("no_such_icon"));
    EXPECT_EQ(gm.spriteDic.count("no_such_icon"), 0u);
    EXPECT_EQ(GameManager::PassIconName(13), "");
    EXPECT_EQ(GameManager::PassIconName(12), "icon_ad");
}

TEST(StartupParts, ReminderAtHalfPastSevenLocalTime) {
    constexpr int64_t midnight = 1798761600;  // 2027-01-01T00:00:00Z
    constexpr int64_t day = 86400;
    struct Case {
        int64_t localClock;  // seconds after local midnight
        int offset;          // local = utc + offset
        int64_t fireLocal;   // seconds after that local midnight
    };
    for (Case c :
         {Case{19 * 3600 + 29 * 60, 0, 19 * 3600 + 1800},
          Case{19 * 3600 + 31 * 60, 0, day + 19 * 3600 + 1800}, Case{19 * 3600 + 1800, 0, 19 * 3600 + 1800},
          Case{19 * 3600 + 29 * 60, 9 * 3600, 19 * 3600 + 1800},
          Case{19 * 3600 + 31 * 60, -5 * 3600, day + 19 * 3600 + 1800}}) {
        // For 19:29 at +9 h this is midnight + 70140 - 32400, or 10:29 UTC, and the reminder is
        // due 60 seconds later. At -5 h, 19:31 local is already the next day in UTC, so the day
        // has to be counted in local time. Exactly 19:30 still counts as today.
        int64_t utcNow = midnight + c.localClock - c.offset;
        EXPECT_EQ(services::LocalPushManager::NextReminderUtc(utcNow, c.offset),
                  midnight + c.fireLocal - c.offset)
            << c.localClock << " at offset " << c.offset;
    }
}

// Either separator is accepted, the region comes back in capitals without the charset, and a
// culture without a region gives an empty code.
TEST(StartupParts, CountryCodeIsTheRegionOfTheCulture) {
    EXPECT_EQ(services::LocalPushManager::CountryCodeOf("ko_KR.UTF-8"), "KR");
    EXPECT_EQ(services::LocalPushManager::CountryCodeOf("en-us"), "US");
    EXPECT_EQ(services::LocalPushManager::CountryCodeOf("ja"), "");
}

// Time 0 lies inside a visible stretch. The prompt goes dark between 0.3 and 0.32 and returns
// between 0.9 and 0.95. Dark means exactly 0, which the blink test in the flow tests relies on
// when it counts visible frames.
TEST(StartupParts, StartTextBlinksVisibleForHalfOfEachCycle) {
    EXPECT_FLOAT_EQ(Title::BlinkAlpha(0), 1.f);
    EXPECT_GT(Title::BlinkAlpha(0.3f), 0.f);
    EXPECT_EQ(Title::BlinkAlpha(0.32f), 0.f);
    EXPECT_EQ(Title::BlinkAlpha(0.9f), 0.f);
    EXPECT_GT(Title::BlinkAlpha(0.95f), 0.f);
}

}  // namespace

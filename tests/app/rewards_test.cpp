// One grant for every reward: the tables' numbers for a kind, and the count each kind
// lands in, held at the top of a 32-bit count.
#include "app/Rewards.h"

#include <gtest/gtest.h>

#include <climits>

#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"

namespace {

// Returns a reference, so the test can both read a count and set it just under the limit. The
// switch has no default: FullSteaks leaves it by the break and takes the return at the end.
int& Count(Info::Chef_Save_Item& r, rewards::Kind k) {
    using K = rewards::Kind;
    switch (k) {
        case K::Money:
            return r.save_Money;
        case K::Rubies:
            return r.save_Ruby;
        case K::Meat:
            return r.meat_SaveCount;
        case K::Scrapers:
            return r.scraper_Count;
        case K::BreakTimes:
            return r.breakTime_Count;
        case K::FullSteaks:
            break;
    }
    return r.fullSteak_Count;
}

TEST(Rewards, TheTablesNumbersNameTheSameKinds) {
    using K = rewards::Kind;
    struct Case {
        bool quest;  // the quest table's column, else a pass table's
        int column;
        bool known;
        K kind;
    };
    // The quest table's columns run from 1 to 6, so 0 and 7 test both edges. The pass table starts
    // at 0 and has rubies before money, the reverse of the quest table.
    for (Case c :
         {Case{true, 1, true, K::Money}, Case{true, 2, true, K::Rubies}, Case{true, 3, true, K::Meat},
          Case{true, 4, true, K::Scrapers}, Case{true, 5, true, K::BreakTimes},
          Case{true, 6, true, K::FullSteaks}, Case{true, 0, false, K::Money}, Case{true, 7, false, K::Money},
          Case{false, 0, true, K::Rubies}, Case{false, 1, true, K::Money}, Case{false, 2, true, K::Meat},
          Case{false, 5, true, K::FullSteaks}, Case{false, 6, false, K::Money},
          Case{false, -1, false, K::Money}}) {
        SCOPED_TRACE(::testing::Message() << (c.quest ? "quest " : "pass ") << c.column);
        K kind = K::Money;
        const bool known =
            c.quest ? rewards::FromQuestTable(c.column, kind) : rewards::FromPassTable(c.column, kind);
        EXPECT_EQ(known, c.known);
        // For an unknown column only the false answer is checked, not what is left in kind.
        if (c.known) {
            EXPECT_EQ(kind, c.kind);
        }
    }
}

TEST(Rewards, AGrantLandsInItsOwnCountAndStopsAtTheTop) {
    zt::GameHarness h;
    auto& r = Info::Chef_Save_Item::Singleton();
    using K = rewards::Kind;
    const K kinds[] = {K::Money, K::Rubies, K::Meat, K::Scrapers, K::BreakTimes, K::FullSteaks};
    for (K k : kinds) {
        SCOPED_TRACE(static_cast<int>(k));
        // All six counts are noted before the grant, so an amount that lands in a wrong count, or
        // in two, fails the test.
        int before[6];
        for (int i = 0; i < 6; ++i) before[i] = Count(r, kinds[i]);
        rewards::Grant(k, 7);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Count(r, kinds[i]), before[i] + (kinds[i] == k ? 7 : 0));
        // There is room for 3 of the 7, so a plain addition would overflow; the count must stop at
        // INT_MAX. It stays there for the later kinds, which expect it unchanged.
        Count(r, k) = INT_MAX - 3;
        rewards::Grant(k, 7);
        EXPECT_EQ(Count(r, k), INT_MAX);
    }
}

}  // namespace

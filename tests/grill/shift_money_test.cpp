// The price of a sale and the settlement of a shift on plain numbers, with the worked
// cases of the shift's rules.
#include <gtest/gtest.h>

#include <limits>

#include "grill/ShiftMoney.h"

namespace {

// Tripled or raised by a percentage, this no longer fits an int, so the cases built on it show
// whether the sum is held at the top instead of wrapping.
constexpr int kMax = std::numeric_limits<int>::max();

// Fractions are cut, and where they are cut decides the result: with fever 25 × 1.5 = 37.5 becomes
// 37 before the count, so three pieces give 111, while cutting only at the end would give 112.
TEST(ShiftMoney, SalePrice) {
    struct Case {
        const char* what;
        ShiftMoney::Sale sale;
        int want;
    };
    const Case cases[] = {
        {"three pieces at 25", {25, 1, 0, 3, 1}, 75},
        {"fever cuts the unit first: 37 × 3", {25, 1.5f, 0, 3, 1}, 111},
        {"a beggar pays nothing, fever or not", {25, 1.5f, 1001, 3, 1}, 0},
        {"bonus-money guest with box 7 at 30 % (1.8 as a float)", {25, 1, 1102, 2, 1.8f}, 90},
        {"the guest factor's fraction is cut", {25, 1, 1102, 1, 1.5f}, 37},
        {"nothing served", {25, 1, 0, 0, 1}, 0},
        {"a sale past the top stays at the top", {kMax, 1, 0, 3, 1}, kMax},
    };
    for (const auto& c : cases) EXPECT_EQ(ShiftMoney::SalePrice(c.sale), c.want) << c.what;
}

// Ruby steps build on each other, each cut to a whole number: 12,345 / 1000 = 12, plus 10 from
// guests is 22, × 1.2 = 26, × 1.1 = 28. The quest's share is 28 − 10 = 18.
TEST(ShiftMoney, Settlement) {
    struct Case {
        const char* what;
        ShiftMoney::ShiftEnd end;
        int money, rubies, questRubies;
    };
    const Case cases[] = {
        {"no takings", {0, 0, 0, 0, 0}, 0, 0, 0},
        {"takings 12,345 with the temple's 10 %: rubies from the takings before it",
         {12345, 0, 10, 0, 0},
         13579,
         12,
         12},
        {"guest rubies, box 8 at 20 %, temple rubies 10 %: 22 → 26 → 28",
         {12345, 10, 0, 10, 20},
         12345,
         28,
         18},
        {"box 8 on the takings' rubies alone", {5000, 0, 0, 0, 20}, 5000, 6, 6},
        {"guest rubies are not the quest's", {999, 10, 0, 0, 0}, 999, 10, 0},
        {"the temple's share at the top stays at the top",
         {kMax, 0, 10, 0, 0},
         kMax,
         kMax / 1000,
         kMax / 1000},
    };
    for (const auto& c : cases) {
        auto s = ShiftMoney::Settle(c.end);
        EXPECT_EQ(s.money, c.money) << c.what;
        EXPECT_EQ(s.rubies, c.rubies) << c.what;
        EXPECT_EQ(s.questRubies, c.questRubies) << c.what;
    }
}

// Both ends of the int range are tried, since a negative amount can run past the bottom.
TEST(ShiftMoney, AddClampedStaysInsideTheCount) {
    EXPECT_EQ(ShiftMoney::AddClamped(kMax - 5, 10), kMax);
    EXPECT_EQ(ShiftMoney::AddClamped(std::numeric_limits<int>::min() + 5, -10),
              std::numeric_limits<int>::min());
    EXPECT_EQ(ShiftMoney::AddClamped(100, -30), 70);
}

}  // namespace

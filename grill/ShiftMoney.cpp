#include "grill/ShiftMoney.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/Codes.h"

namespace ShiftMoney {

namespace {
int Clamp(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

double BonusMoneyFactor(int box7) { return 1.5 + box7 / 100.0; }

int SalePrice(const Sale& s) {
    // Worked out in float as the shift does (1.5 × 25 is 37.5, cut to 37); a unit past
    // the count's range is held at its edge rather than cast out of range.
    const float f = s.feverBonus * static_cast<float>(s.meatPrice);
    const double unit = s.buffCode == Data::GuestBuff::Beggar
                            ? 0.0
                            : std::trunc(std::clamp(static_cast<double>(f), -2147483648.0, 2147483647.0));
    // The factor is a float (1.8 is stored as 1.7999999...): cut the fraction as the
    // price does, but not a whole coin lost to the float's last digit.
    double amount = unit * s.count * static_cast<double>(s.guestFactor);
    return static_cast<int>(std::clamp(std::floor(amount + 1e-4), -2147483648.0, 2147483647.0));
}

Settlement Settle(const ShiftEnd& e) {
    Settlement out;
    out.money = AddClamped(
        e.takings, static_cast<long long>(static_cast<double>(e.takings) * e.templeCoinBonus / 100.0));
    // Rubies: one per thousand of the takings before the temple's money share, with
    // the guests' rubies; box 8 adds its share of both, then the temple its share.
    long long base = e.takings / 1000;
    long long ruby = static_cast<long long>(e.guestRubies) + base;
    if (e.box8 > 0) {
        long long d = ruby * e.box8 / 100;
        ruby += d;
        base += d;
    }
    long long t = static_cast<long long>(static_cast<double>(ruby) * e.templeRubyBonus / 100.0);
    ruby += t;
    out.rubies = Clamp(ruby);
    out.questRubies = Clamp(base + t);
    return out;
}

}  // namespace ShiftMoney

#pragma once
// The shift's money rules on plain numbers: the price of one sale and the settlement
// at the end of a shift. The shift books with these, and the soak checker checks the
// shift's figures against them, so the rules are written once.
#include "profile/Counts.h"

namespace ShiftMoney {

// The save record's clamped sum, used for the takings as for every other count.
using Info::AddClamped;

struct Sale {
    int meatPrice = 0;      // the shift's price of one piece
    float feverBonus = 1;   // 1.5 during fever
    int buffCode = 0;       // the guest's code: a beggar pays nothing
    int count = 0;          // pieces served
    float guestFactor = 1;  // the bonus-money guest's factor, else 1
};
// unit = fever × price cut to a whole coin (0 for a beggar); the sale is unit × count ×
// the guest factor, cut to a whole coin.
int SalePrice(const Sale& sale);
// The bonus-money guest's factor with buff box 7's running percent, exact in decimals
// (1.5 + 20 % is 1.7).
double BonusMoneyFactor(int box7);

struct ShiftEnd {
    int takings = 0;          // the sales of the shift
    int guestRubies = 0;      // rubies the ruby guests gave during the shift
    int templeCoinBonus = 0;  // percent
    int templeRubyBonus = 0;  // percent
    int box8 = 0;             // buff box 8's percent while it runs, else 0
};
struct Settlement {
    int money = 0;        // what the save record gains: the takings with the temple's share
    int rubies = 0;       // what the save record gains and the results show
    int questRubies = 0;  // what the ruby quest is credited: every ruby but the guests'
};
Settlement Settle(const ShiftEnd& end);

}  // namespace ShiftMoney

/*
 * Maps a quest code to text keys: TargetKey names the thing the quest counts, TextKey gives the
 * number of the family's heading and unit texts. Both test the code against ranges from the header
 * and keep no state, so a code added there has to be placed in both.
 */
#include "data/Codes.h"

namespace Data {

std::string QuestCode::TargetKey(int code, int goal) {
    // The last two digits pick the target: 3 gives "guest_3", while 100 leaves 0 and gives
    // "guest_0".
    const int n = code % 100;
    const auto in = [code](int lo, int hi) { return In(code, lo, hi); };
    if (in(ServeGuest + 1, ServeLast)) return "guest_" + std::to_string(n);
    if (in(UpgradeAny, UpgradeLast - 1)) return "Item_Name_" + std::to_string(n);
    if (in(GuestMoney, GuestMoneyLast)) return "guest_" + std::to_string(n);
    if (in(UseItem, UseItemLast)) return "Item_Name_" + std::to_string(n);
    if (code == SpendMoney) return "unit_Text_money";
    if (code == SpendRubies) return "unit_Text_ruby";
    if (in(BonusMeat, BonusMoneyLast)) return "guest_" + std::to_string(n);
    if (in(GiftItem, GiftItemLast)) return "Item_Name_" + std::to_string(n);
    if (in(GetRubies, GetRubiesLast)) return "unit_Text_ruby";
    if (in(CookSteak, CookSteakLast)) return "unit_Text_meat";
    if (code == FreeReward) return "unit_Text_ads";
    if (OneShift(code)) return "sale_Text_" + std::to_string(n);
    if (code == TempleBuild) return "Tem_Name_" + std::to_string(goal);
    // 1300 is taken by the build quest, so level quests sit one above their unit: 1305 gives
    // "Tem_Name_4".
    if (in(TempleBuild + 1, TempleLast)) return "Tem_Name_" + std::to_string(n - 1);
    if (in(Offering + 1, OfferingLast)) return "Offering_Text_" + std::to_string(n);
    return {};
}

int QuestCode::TextKey(int code) {
    // The families share one text per group of codes that read alike.
    const auto in = [code](int lo, int hi) { return In(code, lo, hi); };
    using O = OfferingCounter;
    if (in(ServeGuest + 1, ServeLast)) return code / 100 * 100;
    // 200 stays outside this range and gets its own text, 200, from the last line.
    if (in(UpgradeFirst, UpgradeLast - 1)) return UpgradeFirst;
    if (in(ShiftSales, ShiftBonusSales)) return ShiftSales;
    if (code == ShiftRubies) return ShiftRubies;
    if (in(ShiftGuestsCame, ShiftGuestsServed)) return ShiftGuestsCame;
    if (in(ShiftSteaks, ShiftLast)) return ShiftSteaks;
    if (in(TempleBuild + 1, TempleLast)) return TempleBuild + 1;
    if (in(Of(Offering, O::MoneyOffered), Of(Offering, O::FullSteaksOffered)))
        return Of(Offering, O::MoneyOffered);
    if (code == Of(Offering, O::MoneyReceived)) return Of(Offering, O::MoneyReceived);
    if (in(Of(Offering, O::RubiesReceived), OfferingLast)) return Of(Offering, O::RubiesReceived);
    if (code == SpendRubies) return SpendRubies;
    // Rounds down to the family's hundreds: 305 gives 300, and 1300 and 1400 give themselves.
    return code / 100 * 100;
}

}  // namespace Data

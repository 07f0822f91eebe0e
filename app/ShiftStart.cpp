#include "app/ShiftStart.h"

#include "app/QuestLink.h"
#include "app/ShiftSetup.h"
#include "data/GameplayTables.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Localization.h"
#include "presentation/SoundContainer.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Counts.h"
#include "profile/My.h"

namespace {
constexpr Info::DateTime kDay = 24 * 60 * 60;
constexpr int kQuestPage = 2;  // the lobby's page a player comes back to from a shift
}  // namespace

ShiftStart& ShiftStart::Singleton() { return engine::World::Current().Singleton<ShiftStart>(); }

bool ShiftStart::DailyReset() {
    auto& record = Info::Chef_Save_Item::Singleton();
    if (record.today_Time.empty()) return false;
    const auto last = Info::ParseTimeText(record.today_Time);
    if (!last) return false;
    const Info::DateTime now = Info::UtcNow();
    if (now - *last < kDay) return false;
    // The next reset comes a day after this one, not at midnight.
    record.today_Time = Info::TimeToText(now);
    record.passDaily = {0, 0, 0};
    record.daily_Pass_Time = 0;
    record.daily_Pass_Heart = 0;
    record.daily_Pass_CoinBonus = 0;
    record.daily_Pass_RubyBonus = 0;
    record.pass_Daily_WaitTime = 0;
    record.MarkChanged();
    engine::Log::Info("lobby: daily reset");
    return true;
}

ShiftStart::MeatPurchase ShiftStart::BuyMeat(int quantity) {
    auto& record = Info::Chef_Save_Item::Singleton();
    MeatPurchase out;
    const Data::MeatGradeRow* row = Data::NewMeatData::Singleton().GetData(record.meat_Level);
    if (!row) {
        out.result = MeatPurchase::NoGrade;
        return out;
    }
    out.price = static_cast<long long>(row->meat_BuyPrice) * quantity;
    if (record.save_Money < out.price) {
        out.result = MeatPurchase::NoMoney;
        return out;
    }
    if (quantity <= 0) return out;
    record.save_Money -= static_cast<int>(out.price);
    record.meat_SaveCount = Info::AddClamped(record.meat_SaveCount, quantity);
    auto& quest = QuestLink::Singleton();
    quest.Check_Quest_Use_Money(static_cast<int>(out.price));
    quest.CountMission(Data::Mission::SpendCoins, static_cast<int>(out.price));
    record.MarkChanged();
    out.result = MeatPurchase::Bought;
    return out;
}

ShiftStart::Outcome ShiftStart::Start(const std::function<void()>& enter,
                                      const std::function<void(const std::string&)>& refused) {
    auto& sound = SoundContainer::Singleton();
    // A shift begun after the day turned plays without yesterday's daily bonuses.
    DailyReset();
    auto& record = Info::Chef_Save_Item::Singleton();
    auto refuse = [&](Outcome why) {
        sound.PlaySound(SoundType::Vrl_Effect_BtnTouch);
        if (refused) refused(Localization::getString("Upgrade_Fail_5"));
        return why;
    };
    if (autoBuy && BuyMeat(kAutoBuyMeat).result != MeatPurchase::Bought) {
        autoBuy = false;
        return refuse(Outcome::NoMoney);
    }
    if (record.meat_SaveCount < kMinMeat) return refuse(Outcome::NoMeat);
    // The old sounds stop first, so the start chime is heard rather than cut off.
    sound.StopAllSound();
    sound.StopBGM();
    sound.PlaySound(SoundType::Vrl_Effect_Start);
    // Back from the shift, the lobby opens where the cleared quest and its reward are.
    Info::My::Singleton().lobby_Tab_Number = kQuestPage;
    // The shift's setup from the record as it stands now, the purchase made.
    auto& world = engine::World::Current();
    app::NextShift::Of(world).setup = app::ShiftSetup::FromRecord(world);
    if (enter) enter();
    return Outcome::Started;
}

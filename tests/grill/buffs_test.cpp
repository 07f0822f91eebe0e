// Special guests and the timed buff boxes: what each guest code does while present,
// when served and when it runs out of patience, and how the boxes are read from the
// profile's end times and the buff table.
#include "ShiftFixture.h"
#include "grill/NewBuffSystem.h"
#include "presentation/Localization.h"
#include "profile/My.h"
#include "profile/TimeText.h"

using shifttest::Shift;

namespace {

// type,quest,temple,cool,wait,orderType,min,max,minus,plus,buff,up,down,return
std::string Row(int type, int buff, int orderType = 1, int count = 1, int wait = 60, int quest = 1) {
    return std::to_string(type) + "," + std::to_string(quest) + ",-1,0," + std::to_string(wait) + "," +
           std::to_string(orderType) + "," + std::to_string(count) + "," + std::to_string(count) + ",0,0," +
           std::to_string(buff) + ",14,8,0";
}

class Buffs : public Shift {
protected:
    void SetUp() override {
        save().quest_Current_Level = 30;
        Upgrades({});
        Meat(30, 30, 30, 30, 30, 30);
    }
    NewBuffSystem& buffs() { return NewBuffSystem::Singleton(); }
    AD_Shop_System& boxes() { return AD_Shop_System::Singleton(); }
    void Begin(const std::vector<std::string>& rows) {
        Guests(rows);
        Restart();
        hearts().maxHp = hearts().curHp = 1e6f;
    }
    // A buff box that runs in this shift (the shift reads its boxes from its setup).
    void Box(int k, int value) {
        game().state.setup.buffs.on[k] = true;
        game().state.setup.buffs.value[k] = value;
    }
    // Brings the guest of `type` now: every other type is held back for the frame.
    Customer& Bring(int type) {
        auto& cool = guests().spawnCooldTime;
        cool.resize(Data::CustomerData::Singleton().GetList().size());
        for (size_t i = 0; i < cool.size(); ++i)
            if (static_cast<int>(i) + 1 != type) cool[i] = 1e6f;
        int before = guests().spawnCount;
        guests().spawnTime = 0;
        h.StepFrames(1);
        std::fill(cool.begin(), cool.end(), 0.f);
        EXPECT_EQ(guests().spawnCount, before + 1);
        return *guests().spawnCustomerList.back();
    }
    // The next arrival, whoever it is.
    Customer& Next() {
        int before = guests().spawnCount;
        guests().spawnTime = 0;
        h.StepFrames(1);
        EXPECT_EQ(guests().spawnCount, before + 1);
        return *guests().spawnCustomerList.back();
    }
    std::string GuestBanner() { return h.Text("Canvas/guestMessage/text"); }
};

TEST_F(Buffs, BeggarKeepsTheCounterClosedAndTakesTheWholeStoreForNothing) {
    Begin({Row(1, 1001), Row(2, 0)});
    rack().trays = {6, 0, 0};
    Customer& beggar = Bring(1);
    EXPECT_TRUE(buffs().buff_NoGuest_OFF);
    EXPECT_EQ(GuestBanner(),
              Localization::getStringFormat("GuestMessage10", Localization::getString("Guest_Begger")));
    float interval = guests().spawnTime;
    Seconds(interval + 5);
    EXPECT_EQ(guests().CustomerCount(), 1);
    EXPECT_FLOAT_EQ(guests().spawnTime, interval);  // the interval waits with him

    beggar.OnClickCustomer();
    EXPECT_FALSE(buffs().buff_NoGuest_OFF);
    EXPECT_EQ(rack().trays, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(game().state.money, 0);
    Seconds(interval - 0.2);
    EXPECT_EQ(guests().CustomerCount(), 0);
    Seconds(0.4);
    EXPECT_EQ(guests().CustomerCount(), 1);
}

TEST_F(Buffs, BeggarWithAnEmptyStoreWantsOnePieceAndLeavingOpensTheCounter) {
    Begin({Row(1, 1001, 1, 1, 2)});
    rack().trays = {0, 3, 3};
    Customer& beggar = Bring(1);
    EXPECT_EQ(buffs().Buff_Order_Count(beggar), 1);
    beggar.OnClickCustomer();
    EXPECT_TRUE(beggar.isSpawn);  // one rare piece wanted, none there
    EXPECT_EQ(rack().trays, (std::array<int, 3>{0, 3, 3}));
    ASSERT_TRUE(h.StepUntil([&] { return !beggar.isSpawn; }, 4));
    EXPECT_FALSE(buffs().buff_NoGuest_OFF);
}

TEST_F(Buffs, BonusMoneyGuestRaisesThatOneSale) {
    struct Case {
        int box7, pieces, money;
        std::string factor;
    };
    // Price 30. 1.8 is the factor a float cannot hold exactly: 30 x 1.8 is still 54.
    for (const Case& c : {Case{0, 2, 90, "1.5"}, Case{20, 2, 102, "1.7"}, Case{30, 1, 54, "1.8"}}) {
        SCOPED_TRACE(c.box7);
        Begin({Row(1, 1102, 1, c.pieces), Row(2, 0)});
        if (c.box7) Box(7, c.box7);
        rack().trays = {5, 5, 5};
        Bring(1).OnClickCustomer();
        EXPECT_EQ(game().state.money, c.money);
        EXPECT_EQ(GuestBanner(), Localization::getStringFormat("GuestMessage2", c.factor));
        EXPECT_FLOAT_EQ(buffs().saleFactor, 1);
        Bring(2).OnClickCustomer();  // the next sale is plain again
        EXPECT_EQ(game().state.money, c.money + 30);
    }
}

TEST_F(Buffs, ThiefTakesTenRawPiecesOrWhatIsLeft) {
    struct Case {
        int stock, left, taken;
    };
    for (Case c : {Case{7, 0, 7}, Case{10, 0, 10}, Case{25, 15, 10}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.stock);
        Begin({Row(1, 1700, 1, 1, 2)});
        game().RemainMeatCount(c.stock);
        Customer& thief = Bring(1);
        ASSERT_TRUE(h.StepUntil([&] { return !thief.isSpawn; }, 4));
        EXPECT_EQ(game().RemainMeatCount(), c.left);
        EXPECT_EQ(GuestBanner(), Localization::getStringFormat("GuestMessage6", c.taken));
        Seconds(1);  // his icon lands and frees the seat before the next shift
    }
    // Served in time he takes nothing.
    Begin({Row(1, 1700)});
    game().RemainMeatCount(25);
    rack().trays = {1, 0, 0};
    Bring(1).OnClickCustomer();
    EXPECT_EQ(game().RemainMeatCount(), 25);
}

TEST_F(Buffs, GiftGuestGivesOneKindOfItemAndBoxFourAddsToIt) {
    static const char* const kMessage[] = {"GuestMessage3", "GuestMessage4", "GuestMessage5"};
    struct Case {
        int owned, box4;
    };
    // From none at all the given item's button wakes up; the others stay asleep.
    for (Case c : {Case{1, 0}, Case{0, 2}}) {
        SCOPED_TRACE(c.box4);
        save().scraper_Count = save().breakTime_Count = save().fullSteak_Count = c.owned;
        Begin({Row(1, 1900)});
        if (c.box4) Box(4, c.box4);
        rack().trays = {1, 0, 0};
        Bring(1).OnClickCustomer();
        const std::array<int, 3> owned{game().state.now_Scraper_Count, game().state.now_BreakTime_Count,
                                       game().state.now_FullSteak_Count};
        const std::array<int, 3> saved{save().scraper_Count, save().breakTime_Count, save().fullSteak_Count};
        EXPECT_EQ(saved, owned);  // kept at once, not only at the shift's end
        int given = 0, item = -1;
        for (int i = 0; i < 3; ++i)
            if (owned[i] != c.owned) {
                EXPECT_EQ(item, -1) << "more than one kind given";
                item = i;
                given = owned[i] - c.owned;
            }
        ASSERT_GE(item, 0);
        EXPECT_EQ(given, 1 + c.box4);
        EXPECT_EQ(GuestBanner(), Localization::getStringFormat(kMessage[item], given));
        EXPECT_EQ(game().state.total_Scraper_Count,
                  game().state.now_Scraper_Count + game().state.up_Scraper_Count);
        if (c.owned == 0) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(rack().itemButton(i)->interactable, i == item) << i;
        }
    }
}

TEST_F(Buffs, RubyGuestGivesTenRubiesToTheShift) {
    Begin({Row(1, 1810)});
    rack().trays = {1, 0, 0};
    Bring(1).OnClickCustomer();
    EXPECT_EQ(game().state.EndPopup_Ruby, 10);
    EXPECT_EQ(game().state.bonus_Ruby, 0);  // handed to the reward icon
    EXPECT_EQ(GuestBanner(), Localization::getStringFormat("GuestMessage9", 10));
}

TEST_F(Buffs, TwinsTrainRunsForItsCountOfTwinsCodedComingsAndGoings) {
    // Type 9 is the big guest only the train brings (its level is out of reach).
    const std::vector<std::string> rows{Row(1, 1500), Row(2, 0), Row(3, 0),
                                        Row(4, 0),    Row(5, 0), Row(6, 0),
                                        Row(7, 0),    Row(8, 0), Row(9, 1500, 1, 1, 60, 999)};
    Begin(rows);
    Customer& twins = Bring(1);
    EXPECT_TRUE(buffs().buff_Big_ReOrder_On);
    EXPECT_GE(buffs().buff_Big_ReOrderCount, 0);
    EXPECT_LE(buffs().buff_Big_ReOrderCount, 3);
    buffs().buff_Big_ReOrderCount = 1;
    EXPECT_EQ(Next().type, 9);  // uses the last step
    EXPECT_EQ(buffs().buff_Big_ReOrderCount, 0);
    EXPECT_EQ(Next().type, 9);  // brought by the train, and its coming ends it
    EXPECT_FALSE(buffs().buff_Big_ReOrder_On);
    EXPECT_NE(Next().type, 9);
    (void)twins;

    // Drawn at 0 the train lasts until the next twins-coded guest comes or goes.
    Begin(rows);
    rack().trays = {1, 0, 0};
    Customer& pair = Bring(1);
    buffs().buff_Big_ReOrderCount = 0;
    EXPECT_EQ(Next().type, 9);
    EXPECT_FALSE(buffs().buff_Big_ReOrder_On);
    EXPECT_NE(Next().type, 9);
    pair.OnClickCustomer();  // the twins leaving start nothing new
    EXPECT_FALSE(buffs().buff_Big_ReOrder_On);
}

TEST_F(Buffs, TwinsTrainWithoutABigGuestInTheTableKeepsGuestsComing) {
    Begin({Row(1, 1500), Row(2, 0)});
    Bring(1);
    buffs().buff_Big_ReOrderCount = 3;
    EXPECT_EQ(Next().type, 2);
    EXPECT_TRUE(buffs().buff_Big_ReOrder_On);
}

TEST_F(Buffs, BeautyBringsAGuestEverySecondWhileSheWaits) {
    Begin({Row(1, 2000), Row(2, 0), Row(3, 0)});
    rack().trays = {1, 0, 0};
    Customer& beauty = Bring(1);
    EXPECT_TRUE(buffs().buff_Girl);
    EXPECT_FLOAT_EQ(guests().spawnTime, 1);
    Seconds(1.05);
    EXPECT_EQ(guests().CustomerCount(), 2);
    EXPECT_LE(guests().spawnTime, 1);
    beauty.OnClickCustomer();
    EXPECT_FALSE(buffs().buff_Girl);
    Bring(guests().spawnCustomerList.back()->type == 2 ? 3 : 2);
    EXPECT_GE(guests().spawnTime, 2);  // back to the ordinary intervals
}

TEST_F(Buffs, BreakTimeEndsEveryPresenceEffect) {
    Begin({Row(1, 1001)});
    Bring(1);
    buffs().buff_Girl = buffs().buff_Big_ReOrder_On = true;
    buffs().buff_Big_ReOrderCount = 2;
    game().state.now_BreakTime_Count = 1;
    game().state.change_ItemCount();
    game().OnClickUseItem(1);
    EXPECT_EQ(guests().CustomerCount(), 0);
    EXPECT_FALSE(buffs().buff_NoGuest_OFF || buffs().buff_Girl || buffs().buff_Big_ReOrder_On);
    EXPECT_EQ(buffs().buff_Big_ReOrderCount, 0);
}

TEST_F(Buffs, BoxesRunUntilTheirEndTimeWithTwiceTheTableValue) {
    // No type 2 (box 1) and no type 4 (box 3) in this buff table.
    Data::AD_Buff_Data::Singleton() =
        Data::AD_Buff_Data(Data::CSVReader::LoadFromString("1,10,20,30\n3,15,30,45\n5,1,2,3\n8,10,20,30\n"));
    auto& my = Info::My::Singleton();
    const Info::DateTime now = Info::UtcNow();
    my.Set_AdBox_Buff_Time(0, now + 3600);
    my.Set_AdBox_Buff_Time(1, now + 60);
    my.Set_AdBox_Buff_Time(2, now);  // its last second still counts
    my.Set_AdBox_Buff_Time(3, now + 60);
    my.Set_AdBox_Buff_Time(4, now - 1);
    Begin({Row(1, 0)});

    auto& b = boxes();
    EXPECT_EQ(b.ad_Box_Buff_On,
              (std::array<bool, 9>{true, true, true, true, false, false, false, false, false}));
    EXPECT_EQ(b.buff_Value[0], (std::array<int, 3>{20, 40, 60}));
    EXPECT_EQ(b.buff_Value[7], (std::array<int, 3>{20, 40, 60}));
    EXPECT_EQ(b.buff_Value[1], (std::array<int, 3>{-2, -2, -2}));
    EXPECT_EQ(b.buff_Value[12], (std::array<int, 3>{-2, -2, -2}));
    EXPECT_EQ(b.RunningValue(0), 20);
    EXPECT_EQ(b.RunningValue(2), 30);
    EXPECT_EQ(b.RunningValue(7), 0);  // valued, but not running
    EXPECT_EQ(hearts().heart_AD_buff_Bonus, 20);
    // A running box without its row gives nothing rather than taking away.
    EXPECT_EQ(b.RunningValue(1), 0);
    EXPECT_EQ(b.RunningValue(3), 0);
    EXPECT_EQ(rack().trays, (std::array<int, 3>{0, 0, 0}));

    // Running out mid-shift changes nothing until the next shift.
    h.clock().Advance(7200);
    h.StepFrames(1);
    EXPECT_TRUE(b.ad_Box_Buff_On[0]);
    Restart();
    EXPECT_EQ(b.ad_Box_Buff_On, (std::array<bool, 9>{}));
    EXPECT_EQ(hearts().heart_AD_buff_Bonus, 0);
}

}  // namespace

// The shift's items: the free allotment is spent before the player's own items,
// the owned counts reach the save record at every use, and each refused use says
// why and changes nothing.
#include "ShiftFixture.h"
#include "presentation/Localization.h"

using Define::MeatState;
using shifttest::Shift;

namespace {

const char* const kButtons[] = {"scraper", "breakTime", "fullSteak"};

class Items : public Shift {
protected:
    void SetUp() override {
        save().quest_Current_Level = 30;  // stores start empty
        save().grill_Level = 0;
        save().autoGrill_Level = 0;
        save().scraper_Level = save().breakTime_Level = save().fullSteak_Level = 0;
        save().storage_Level = 0;
        Meat(0.2f, 0.2f, 0.2f, 0.2f, 0.3f);  // a piece left alone burns within a second
    }
    // Free items per shift for the scraper, the break time and the full steak; stores hold 10.
    void Allot(int scraper, int breakTime, int fullSteak) {
        auto row = [](int type, int stat) {
            return std::to_string(type) + ",0,0,1,0,0," + std::to_string(stat) + ",0\n";
        };
        Data::CoinRubyUpItem::Singleton() = Data::CoinRubyUpItem(Data::CSVReader::LoadFromString(
            row(2, scraper) + row(3, breakTime) + row(4, 0) + row(5, 3) + row(6, 0) + row(7, 0)));
        Data::Mission_Item_Data::Singleton() = Data::Mission_Item_Data(Data::CSVReader::LoadFromString(
            "9,0,0,1,0,2," + std::to_string(fullSteak) + ",0,1,1,1,1,1,1\n10,0,0,1,0,2,0,0,1,1,1,1,1,1\n"));
    }
    void Own(int each) { save().scraper_Count = save().breakTime_Count = save().fullSteak_Count = each; }
    void Begin() {
        Restart();
        guests().spawnTime = 1e9f;
        hearts().maxHp = hearts().curHp = 1e6f;
    }
    void BurnPlate(int i) {
        // A plate just scraped plays its eraser effect first.
        ASSERT_TRUE(h.StepUntil([&] { return !plate(i).isLock; }, 3));
        Lay(i);
        ASSERT_TRUE(h.StepUntil([&] { return plate(i).state == MeatState::OverCooked; }, 3));
    }
    void GuestWaiting() {
        guests().spawnTime = 0;
        // After a break time the next guest comes no sooner than 2 s later.
        ASSERT_TRUE(h.StepUntil([&] { return guests().CustomerCount() > 0; }, 3));
        guests().spawnTime = 1e9f;
    }
    // What item i needs before it can be used: a burnt plate, a guest, room in a store.
    void Need(int i) {
        if (i == 0) BurnPlate(0);
        if (i == 1) GuestWaiting();
        if (i == 2) rack().trays = {0, 0, 0};
    }
    std::array<int, 3> Owned() {
        return {game().state.now_Scraper_Count, game().state.now_BreakTime_Count,
                game().state.now_FullSteak_Count};
    }
    std::array<int, 3> Saved() {
        return {save().scraper_Count, save().breakTime_Count, save().fullSteak_Count};
    }
    std::array<int, 3> Stored() {
        auto r = h.StoredSaveRecord();
        if (r.is_null()) return {-1, -1, -1};
        return {r["scraper_Count"].get<int>(), r["breakTime_Count"].get<int>(),
                r["fullSteak_Count"].get<int>()};
    }
    std::array<int, 3> Totals() {
        return {game().state.total_Scraper_Count, game().state.total_BreakTime_Count,
                game().state.total_FullSteak_Count};
    }
    bool Press(int i) { return h.Tap(std::string("Canvas/SafeArea/bottom/") + kButtons[i]); }
    std::string Banner() { return h.Text("Canvas/message/text"); }
};

TEST_F(Items, AllotmentIsSpentBeforeTheOwnedItemsWhichAreSavedAtOnce) {
    const int allotment[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kButtons[i]);
        Allot(allotment[0], allotment[1], allotment[2]);
        Own(5);
        Begin();
        EXPECT_EQ(Totals()[i], 5 + allotment[i]);
        for (int use = 1; use <= allotment[i] + 2; ++use) {
            SCOPED_TRACE(use);
            Need(i);
            ASSERT_TRUE(Press(i));
            const int owned = use <= allotment[i] ? 5 : 5 - (use - allotment[i]);
            EXPECT_EQ(Owned()[i], owned);
            EXPECT_EQ(Totals()[i], 5 + allotment[i] - use);
            EXPECT_EQ(Saved()[i], owned);
            EXPECT_EQ(Stored()[i], owned) << "stored at the use, not at the shift's end";
            const auto stored = Stored();
            EXPECT_EQ(stored[(i + 1) % 3], 5);
            EXPECT_EQ(stored[(i + 2) % 3], 5);
        }
        // A new shift grants the allotment again on top of what is owned now.
        Begin();
        EXPECT_EQ(Totals()[i], 3 + allotment[i]);
    }
}

TEST_F(Items, TappingABurntPlateScrapesItWithTheAllotmentFirst) {
    Allot(1, 0, 0);
    Own(2);
    Begin();
    BurnPlate(1);
    plate(1).OnClickPlate(true);
    EXPECT_EQ(plate(1).state, MeatState::None);
    EXPECT_EQ(Owned()[0], 2);
    BurnPlate(1);
    plate(1).OnClickPlate(true);
    EXPECT_EQ(Owned()[0], 1);
    EXPECT_EQ(Stored()[0], 1);
}

TEST_F(Items, EachRefusalSaysWhyAndChangesNothing) {
    struct Case {
        const char* what;
        int item;    // the button pressed; 3 is a tap on a burnt plate
        bool ready;  // a burnt plate, a waiting guest or room in a store
        int owned;   // each item, with no allotment
        const char* key;
    };
    // Where both hold, the missing occasion is said before the missing item.
    const Case cases[] = {
        {"scraper, nothing burnt", 0, false, 1, "InGame12"},
        {"scraper, nothing burnt and none left", 0, false, 0, "InGame12"},
        {"scraper, none left", 0, true, 0, "InGame10"},
        {"burnt plate tapped, none left", 3, true, 0, "InGame10"},
        {"break time, nobody waiting", 1, false, 1, "InGame19"},
        {"break time, nobody waiting and none left", 1, false, 0, "InGame19"},
        {"break time, none left", 1, true, 0, "InGame10"},
        {"full steak, stores full", 2, false, 1, "InGame18"},
        {"full steak, stores full and none left", 2, false, 0, "InGame18"},
        {"full steak, none left", 2, true, 0, "InGame10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Allot(0, 0, 0);
        Own(c.owned);
        Begin();
        const int item = c.item == 3 ? 0 : c.item;
        if (c.ready) Need(item);
        if (item == 2 && !c.ready) rack().trays = {10, 10, 10};
        const auto stores = rack().trays;
        const int guestsBefore = guests().CustomerCount();
        const auto stored = Stored();
        h.Find("Canvas/message/text")->GetComponent<engine::Text>()->text = "";
        if (c.item == 3) {
            plate(0).OnClickPlate(true);
        } else {
            // A button with nothing left is greyed out; its refusal is what a press would say.
            game().OnClickUseItem(c.item);
        }
        EXPECT_EQ(Banner(), Localization::getString(c.key));
        EXPECT_EQ(Owned(), (std::array<int, 3>{c.owned, c.owned, c.owned}));
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(rack().trays, stores);
        EXPECT_EQ(guests().CustomerCount(), guestsBefore);
        if (c.item == 0 || c.item == 3) {
            EXPECT_EQ(plate(0).isBurn(), c.ready);
        }
    }
}

}  // namespace

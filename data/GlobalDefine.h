#pragma once
// Constants shared by the tables and the code that reads them: the highest level of
// every upgradable thing, the icon base of each in the lobby's upgrade sprite list,
// and the buff-table rows.
namespace Data {

// The item types of the upgrade table (1..7) and the mission-item table (8..10), as
// the tables' item_Type column holds them. The save record's Get_Item_Leve takes the
// same codes plus one, its 1 being the meat grade.
struct ItemType {
    enum Code : int {
        Grill = 1,
        Scraper = 2,
        BreakTime = 3,
        Kitchen = 4,
        Storage = 5,
        Heart = 6,
        Interior = 7,
        AutoGrill = 8,
        FullSteak = 9,
        Oil = 10,
    };
};

struct GlobalDefine {
    struct Data_Define {
        // A tray holds this many pieces more than the storage row's stat says: the
        // shift's tray counter and the upgrade page both show the sum.
        static constexpr int tray_BaseCapacity = 7;
        static constexpr int meat_MaxLevel = 40;
        static constexpr int grill_MaxLevel = 5;
        static constexpr int scraper_MaxLevel = 30;
        static constexpr int breakTime_MaxLevel = 30;
        static constexpr int kitchen_MaxLevel = 30;
        static constexpr int storage_MaxLevel = 30;
        static constexpr int heart_MaxLevel = 30;
        static constexpr int interior_MaxLevel = 30;
        static constexpr int autoGrill_MaxLevel = 9;
        static constexpr int fullSteak_MaxLevel = 30;
        static constexpr int oil_MaxLevel = 30;

        static constexpr int grill_Icon = 3;
        static constexpr int scraper_Icon = 4;
        static constexpr int breakTime_Icon = 5;
        static constexpr int kitchen_Icon = 6;
        static constexpr int storage_Icon = 15;
        static constexpr int heart_Icon = 16;
        static constexpr int interior_Icon = 17;
        static constexpr int autoGrill_Icon = 18;
        static constexpr int fullSteak_Icon = 19;
        static constexpr int oil_Icon = 20;

        static constexpr int buff_Heart = 0;
        static constexpr int buff_Guest_Heart = 1;
        static constexpr int buff_Steak = 2;
        static constexpr int buff_Well_Time = 3;
        static constexpr int buff_Bonust_Meat = 4;
        static constexpr int buff_Tool = 5;
        // there is no buff 6
        static constexpr int buff_WaitTime = 7;
        static constexpr int buff_Bonus_Money = 8;
        static constexpr int buff_Bonus_Ruby = 9;
        static constexpr int buff_Mail_Ruby = 10;
        static constexpr int buff_Mail_Tool = 11;
        static constexpr int buff_Mail_Big = 12;
        static constexpr int buff_Mail_Random = 13;

        // Maximum level of an upgrade-table (1..7) or mission-table (8..10) item
        // type; -1 for any other type.
        static constexpr int MaxLevelOfItemType(int itemType) {
            switch (itemType) {
                case ItemType::Grill:
                    return grill_MaxLevel;
                case ItemType::Scraper:
                    return scraper_MaxLevel;
                case ItemType::BreakTime:
                    return breakTime_MaxLevel;
                case ItemType::Kitchen:
                    return kitchen_MaxLevel;
                case ItemType::Storage:
                    return storage_MaxLevel;
                case ItemType::Heart:
                    return heart_MaxLevel;
                case ItemType::Interior:
                    return interior_MaxLevel;
                case ItemType::AutoGrill:
                    return autoGrill_MaxLevel;
                case ItemType::FullSteak:
                    return fullSteak_MaxLevel;
                case ItemType::Oil:
                    return oil_MaxLevel;
                default:
                    return -1;
            }
        }
    };
};

}  // namespace Data

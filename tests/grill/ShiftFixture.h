#pragma once
// A shift started straight in the shift scene, with small tables of its own so each
// case reads its numbers from the test rather than from the game's balance.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/AD_Shop_System.h"
#include "app/UIManager.h"
#include "data/CSVReader.h"
#include "data/GameplayTables.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/HpGuage.h"
#include "grill/InGame.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "grill/ShiftLinks.h"
#include "grill/ShiftScreen.h"
#include "profile/Chef_Save_Item.h"
#include "support/GameHarness.h"

namespace shifttest {

inline zt::HarnessOptions InShift() {
    zt::HarnessOptions o;
    o.firstScene = "InGame";
    return o;
}

struct Stats {
    int kitchen = 0, storage = 3, heart = 0, interior = 0, oil = 0, scraper = 0;
};

class Shift : public ::testing::Test {
protected:
    zt::GameHarness h{InShift()};
    Info::Chef_Save_Item& save() { return Info::Chef_Save_Item::Singleton(); }
    InGame& game() { return *InGame::Singleton(); }
    PlateSystem& rack() { return *PlateSystem::Singleton(); }
    CustomerSystem& guests() { return *CustomerSystem::Singleton(); }
    HpGuage& hearts() { return game().state.hearts; }
    PlateItem& plate(int i) { return *rack().plateItemList.at(i); }

    // One meat level: cook times raw, rare, medium, well-done hold; the turning window; the price.
    void Meat(float raw, float rare, float medium, float hold, float reverse, int price = 25) {
        char row[160];
        std::snprintf(row, sizeof row, "0,0,1,1,500,9,%d,%g,%g,%g,%g,%g", price, raw, rare, medium, hold,
                      reverse);
        Data::NewMeatData::Singleton() = Data::NewMeatData(Data::CSVReader::LoadFromString(row));
    }
    void Upgrades(const Stats& s) {
        std::string rows;
        const std::map<int, int> stat{{2, s.scraper}, {3, 0},       {4, s.kitchen},
                                      {5, s.storage}, {6, s.heart}, {7, s.interior}};
        for (auto [type, v] : stat) rows += std::to_string(type) + ",0,0,1,0,0," + std::to_string(v) + ",0\n";
        Data::CoinRubyUpItem::Singleton() = Data::CoinRubyUpItem(Data::CSVReader::LoadFromString(rows));
        std::string mission =
            "9,0,0,1,0,2,0,0,1,1,1,1,1,1\n10,0,0,1,0,2," + std::to_string(s.oil) + ",0,1,1,1,1,1,1\n";
        Data::Mission_Item_Data::Singleton() =
            Data::Mission_Item_Data(Data::CSVReader::LoadFromString(mission));
    }
    // Guest rows as "type,quest,temple,cool,wait,orderType,min,max,minus,plus,buff,up,down,return",
    // read at quest level 5 (whose balance adds 10 hearts up and takes 5 off the loss;
    // the rows here give the values a guest should end with).
    void Guests(const std::vector<std::string>& rows) {
        std::string text;
        for (const auto& r : rows) {
            auto cells = Data::CSVReader::LoadFromString(r).rows.at(0).cell;
            float up = std::stof(cells[11]), down = std::stof(cells[12]);
            cells[11] = up == 0 ? "0" : std::to_string(up - 10);
            cells[12] = std::to_string(down + 5);
            std::string line;
            for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
            text += line + "\n";
        }
        Data::CustomerData::Singleton() = Data::CustomerData(Data::CSVReader::LoadFromString(text), 5);
    }
    // A shift begun again with the tables and save record as the test left them.
    void Restart() {
        h.StepFrames(1);
        // The opening sign is taken down at once: these cases time the grill from
        // its first second.
        UIManager::Singleton().AllCloseUI();
        game().Initialize();
        UIManager::Singleton().AllCloseUI();
    }
    void Seconds(double s) { h.StepSeconds(s); }
    // Lays a piece on plate i and returns it.
    PlateItem& Lay(int i) {
        plate(i).OnClickPlate(true);
        return plate(i);
    }
};

}  // namespace shifttest

#pragma once
// A cook who plays a shift as a sensible player would, by calling what a tap calls:
// serves every guest whose order is in store, takes a side off the grill while its
// store lacks what guests wait for (and one piece more), turns ready sides, lays meat
// on empty plates and scrapes burnt ones while scrapers last. The benchmarks use it to keep a shift really
// busy (meat cooked, stored and sold), the step-size test to play the same shift at two frame times. Call
// Act() between frames with the shift's world current.
#include <array>

#include "data/Codes.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/NewBuffSystem.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"

namespace zt {

struct ShiftBot {
    // The doneness (0 rare, 1 medium, 2 well done) and count a guest takes now.
    static std::array<int, 2> Wants(Customer& c) {
        int type = c.buffCode == Data::GuestBuff::Contrary ? (c.orderType + 1) % 3 : c.orderType;
        return {type, NewBuffSystem::Singleton().Buff_Order_Count(c)};
    }

    // One look at the shift. Returns the number of actions taken.
    static int Act() {
        InGame* game = InGame::Singleton();
        PlateSystem* rack = PlateSystem::Singleton();
        CustomerSystem* guests = CustomerSystem::Singleton();
        if (!game || !rack || !guests || !game->state.isInitialize || game->state.isEndGame) return 0;
        int actions = 0;
        // Serve first: it empties the stores the plates fill.
        std::array<int, 3> waiting{};
        auto seated = guests->SpawnList();  // serving changes the list
        for (Customer* c : seated) {
            if (!c || !c->isSpawn || !c->node()->activeInHierarchy()) continue;
            auto [type, count] = Wants(*c);
            if (type < 0 || type > 2) continue;
            if (rack->trays[type] >= count) {
                c->OnClickCustomer();
                ++actions;
            } else {
                waiting[type] += count - rack->trays[type];
            }
        }
        const int storeMax = ShiftContext::GetFinalStorageMax();
        // What each store lacks: the guests' orders beyond it, and one piece in hand.
        std::array<int, 3> lack{};
        for (int d = 0; d < 3; ++d) lack[d] = waiting[d] + 1 - rack->trays[d];
        for (PlateItem* p : rack->plateItemList) {
            if (!p || !p->node()->activeInHierarchy() || p->isLock) continue;
            using S = Define::MeatState;
            bool tap = false;
            switch (p->state) {
                case S::None:
                    tap = game->RemainMeatCount() > 0;
                    break;
                case S::Raw:
                    break;
                case S::Rare:
                case S::Medium: {
                    int d = p->state == S::Rare ? 0 : 1;
                    // Before the side is ready a tap stores it; once ready a tap turns it.
                    // A side goes on to the next doneness only while that store has room,
                    // else it would end on a full store and burn.
                    bool room = rack->trays[d] < storeMax;
                    bool nextFull = rack->trays[d + 1] >= storeMax;
                    if (!p->isRipe && room && (lack[d] > 0 || nextFull)) {
                        tap = true;
                        --lack[d];
                    } else if (p->isRipe) {
                        tap = true;
                    }
                    break;
                }
                case S::WellDone:
                    tap = rack->trays[2] < storeMax;
                    break;
                case S::OverCooked:
                    tap = game->state.total_Scraper_Count > 0;
                    break;
            }
            if (tap) {
                p->OnClickPlate(true);
                ++actions;
            }
        }
        return actions;
    }
};

}  // namespace zt

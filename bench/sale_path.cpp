// The path one served guest takes through the code, from CustomerSystem::Satisfied.
// Built by scripts/sale_path.sh in a tree compiled with -finstrument-functions: every
// function the game's folders define reports its entry and exit here, and while the
// served guest is being settled the program writes one line per call
// ("> depth address" and "< depth"), offsets into this program that the script turns
// into functions and files with addr2line. Without that flag it builds and runs too,
// and prints nothing.
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdio>

#include "BenchGame.h"
#include "app/UIManager.h"
#include "grill/Customer.h"
#include "grill/CustomerSystem.h"
#include "grill/InGame.h"
#include "grill/PlateSystem.h"
#include "platform/engine/Log.h"
#include "profile/Chef_Save_Item.h"

namespace {
bool gTracing = false;
int gDepth = 0;
std::uintptr_t gBase = 0;
FILE* gOut = nullptr;
}  // namespace

extern "C" {
__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* fn, void* /*site*/) {
    if (!gTracing) return;
    std::fprintf(gOut, "> %d %lx\n", gDepth++,
                 static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(fn) - gBase));
}
__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void* /*fn*/, void* /*site*/) {
    if (!gTracing) return;
    std::fprintf(gOut, "< %d\n", --gDepth);
}
}

namespace {
__attribute__((no_instrument_function)) int FindBase(dl_phdr_info* info, size_t, void*) {
    // The first object listed is the program itself.
    gBase = info->dlpi_addr;
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    gOut = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    if (!gOut) return 2;
    dl_iterate_phdr(FindBase, nullptr);
    engine::Log::SetStderr(false);
    headless::GameOptions o = benchgame::Options();
    o.firstScene = "InGame";
    o.setup = [](engine::World& w) {
        game::RegisterGame(w);
        auto& save = Info::Chef_Save_Item::Singleton();
        save.quest_Current_Level = 30;
        save.play_Time = 100000;
        save.meat_SaveCount = 1000;
    };
    headless::HeadlessGame g(o);
    g.Boot();
    engine::World::SetCurrent(&g.world());
    for (int i = 0; g.time() < 10 && !UIManager::isZeroStack(); ++i) g.StepFrames(1);
    auto* guests = CustomerSystem::Singleton();
    auto* rack = PlateSystem::Singleton();
    if (!guests || !rack) return 3;
    // The first guest, brought at once, and stores that hold whatever it orders.
    guests->spawnTime = 0;
    for (int i = 0; i < 600 && guests->CustomerCount() == 0; ++i) g.StepFrames(1);
    if (guests->CustomerCount() == 0) return 4;
    rack->trays.fill(20);
    Customer& guest = *guests->spawnCustomerList.back();
    // The tap on the guest; the script keeps what runs under CustomerSystem::Satisfied.
    gTracing = true;
    guest.OnClickCustomer();
    gTracing = false;
    std::fprintf(gOut, "# served: %d\n", guests->satisfiedCount);
    if (gOut != stdout) std::fclose(gOut);
    return guests->satisfiedCount == 1 ? 0 : 5;
}

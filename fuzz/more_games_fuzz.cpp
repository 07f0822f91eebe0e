// Fuzzes the other-games data and the choice of games from it: the data file is
// outside text (it ships as a resource anyone can edit), so no input may crash the
// game, and whatever it lists, the panel picks at most twelve distinct games and
// never this one.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "app/Brindlewick.h"
#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetStderr(false), true);
    (void)quiet;
    OtherGameWrapper w;
    std::string why;
    if (!OtherGameWrapper::Parse(std::string(reinterpret_cast<const char*>(data), size), w, why)) {
        if (why.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const int mine = w.games.empty() ? -1 : w.games.front().index;
    engine::Random random(size);
    const auto picked = Brindlewick::GetRandomIndexes(w.games, mine, {1, 5, 6}, 12, random);
    std::set<int> unique(picked.begin(), picked.end());
    if (picked.size() > 12 || unique.size() != picked.size() || unique.count(mine)) __builtin_trap();
    return 0;
}

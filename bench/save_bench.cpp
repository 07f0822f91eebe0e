// The cost of one save as the game pays it after every change: Save_Start (record to
// JSON, AES, Base64, one committed write of "csi" with its backup). Beside it the same
// work without the commit, and the commit alone, so the figures show where time goes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BuildConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Cryptolect.h"

namespace fs = std::filesystem;

namespace {

// A player some weeks in: every timer set, counters filled.
void FillRecord(Info::Chef_Save_Item& r) {
    auto j = r.ToJsonValue();
    int n = 1;
    for (auto& [name, v] : j.items()) {
        auto fill = [&](nlohmann::ordered_json& x) {
            if (x.is_string()) x = engine::FormatIsoUtc(1798761600 + 3607LL * n++);
            else x = 1234 * n++;
        };
        if (v.is_array()) for (auto& e : v) fill(e);
        else fill(v);
    }
    r.FromJson(j.dump());
}

struct Game {
    fs::path dir = fs::temp_directory_path() / ("zindorra_save_bench_" + std::to_string(getpid()));
    std::shared_ptr<store::SqlitePrefsStore> prefs;
    std::unique_ptr<engine::World> world;
    Game() {
        engine::Log::SetStderr(false);
        fs::remove_all(dir);
        prefs = store::OpenPrefsStore(dir.string());
        engine::WorldServices s;
        s.prefs = prefs;
        world = std::make_unique<engine::World>(s);
        engine::World::SetCurrent(world.get());
        FillRecord(Info::Chef_Save_Item::Singleton());
    }
    ~Game() {
        world.reset();
        prefs.reset();
        fs::remove_all(dir);
    }
};

void BM_Save_Start(benchmark::State& state) {
    Game g;
    auto& r = Info::Chef_Save_Item::Singleton();
    for (auto _ : state) {
        ++r.save_Money;  // every save stores a change
        benchmark::DoNotOptimize(r.Save_Start());
    }
}
BENCHMARK(BM_Save_Start)->Unit(benchmark::kMicrosecond);

void BM_Save_WithoutCommit(benchmark::State& state) {
    Game g;
    auto& r = Info::Chef_Save_Item::Singleton();
    for (auto _ : state) {
        ++r.save_Money;
        benchmark::DoNotOptimize(r.ToStoredText());
    }
}
BENCHMARK(BM_Save_WithoutCommit)->Unit(benchmark::kMicrosecond);

void BM_Save_JsonOnly(benchmark::State& state) {
    Game g;
    auto& r = Info::Chef_Save_Item::Singleton();
    for (auto _ : state) {
        ++r.save_Money;
        benchmark::DoNotOptimize(r.ToJson());
    }
}
BENCHMARK(BM_Save_JsonOnly)->Unit(benchmark::kMicrosecond);

// The floor of the commit: one upsert of a text of the same size, no backup row.
void BM_Save_CommitOnly(benchmark::State& state) {
    Game g;
    auto& r = Info::Chef_Save_Item::Singleton();
    const std::string texts[2] = {r.ToStoredText(), (++r.save_Money, r.ToStoredText())};
    size_t i = 0;
    // Alternating texts: writing back the same bytes would skip the disk.
    for (auto _ : state) benchmark::DoNotOptimize(g.prefs->SetString("csi", texts[i++ & 1]));
}
BENCHMARK(BM_Save_CommitOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

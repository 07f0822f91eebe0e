// The cost of one save as the game pays it after every change: Save_Start (record to
// JSON, AES, Base64, one committed write of "csi", every eighth with a backup row).
// Beside it the same work without the commit, the store's commit alone, and the floor:
// a bare SQLite upsert of a text of the same size (WAL, synchronous=FULL, autocommit).
// And what the import's list costs to open: a folder of N exported files (one damaged)
// listed and read as the options' "Import save" reads it.
//
// ZINDORRA_BENCH_ITERATIONS=N runs each benchmark exactly N times, for instruction
// counts under callgrind (run twice with different N; the difference over the
// difference in N is the cost of one iteration, without the set-up).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "BuildConfig.h"
#include "app/SaveTransfer.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Cryptolect.h"
#include "profile/SaveFile.h"

namespace fs = std::filesystem;

namespace {

// A player some weeks in: every timer set, counters filled.
void FillRecord(Info::Chef_Save_Item& r) {
    auto j = r.ToJsonValue();
    int n = 1;
    for (auto& [name, v] : j.items()) {
        auto fill = [&](nlohmann::ordered_json& x) {
            if (x.is_string())
                x = engine::FormatIsoUtc(1798761600 + 3607LL * n++);
            else
                x = 1234 * n++;
        };
        if (v.is_array())
            for (auto& e : v) fill(e);
        else
            fill(v);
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
        s.archive = prefs;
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

void BM_Save_WithoutCommit(benchmark::State& state) {
    Game g;
    auto& r = Info::Chef_Save_Item::Singleton();
    for (auto _ : state) {
        ++r.save_Money;
        benchmark::DoNotOptimize(r.ToStoredText());
    }
}

void BM_Save_JsonOnly(benchmark::State& state) {
    Game g;
    auto& r = Info::Chef_Save_Item::Singleton();
    for (auto _ : state) {
        ++r.save_Money;
        benchmark::DoNotOptimize(r.ToJson());
    }
}

// The floor of the commit: one upsert of a text of the same size, no backup row.
void BM_Save_CommitOnly(benchmark::State& state) {
    Game g;
    auto& r = Info::Chef_Save_Item::Singleton();
    const std::string texts[2] = {r.ToStoredText(), (++r.save_Money, r.ToStoredText())};
    size_t i = 0;
    // Alternating texts: writing back the same bytes would skip the disk.
    for (auto _ : state) benchmark::DoNotOptimize(g.prefs->SetString("csi", texts[i++ & 1]));
}

// The floor: what SQLite itself costs for one durable upsert of a text this size.
void BM_Floor_BareUpsert(benchmark::State& state) {
    Game g;
    auto& r = Info::Chef_Save_Item::Singleton();
    const std::string texts[2] = {r.ToStoredText(), (++r.save_Money, r.ToStoredText())};
    const fs::path dir = g.dir / "floor";
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_open((dir / "floor.sqlite3").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db,
                       "INSERT INTO prefs(key, kind, value) VALUES('csi', 2, ?1) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        const std::string& t = texts[i++ & 1];
        sqlite3_bind_text(st, 1, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(st));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Opening the import's list over a folder of state.range(0) save files, the 8th newest
// damaged (cut short), as many listed as the list holds (100).
void BM_ListSaveFiles(benchmark::State& state) {
    Game g;
    Info::SaveFile file;
    file.record = Info::Chef_Save_Item::Singleton();
    file.written = "2027-01-04T16:20:00Z";
    file.game = build::kVersion;
    const std::string text = file.Write();
    const fs::path folder = g.dir / "saves";
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < state.range(0); ++i) {
        const fs::path p = folder / ("Zindorra-" + std::to_string(1000 + i) + ".zsave");
        std::string error;
        app::WriteTextFile(p.string(), i == 7 ? text.substr(0, text.size() / 2) : text, error);
        fs::last_write_time(p, now - std::chrono::minutes(i));
    }
    size_t notListed = 0;
    for (auto _ : state) benchmark::DoNotOptimize(app::ListSaveFiles(folder.string(), 100, &notListed));
    state.counters["file_bytes"] = static_cast<double>(text.size());
}

benchmark::internal::Benchmark* Register(const char* name, void (*fn)(benchmark::State&)) {
    auto* b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
    if (const char* n = std::getenv("ZINDORRA_BENCH_ITERATIONS"); n && std::atoll(n) > 0)
        b->Iterations(std::atoll(n));
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    Register("BM_Save_Start", BM_Save_Start);
    Register("BM_Floor_BareUpsert", BM_Floor_BareUpsert);
    Register("BM_Save_CommitOnly", BM_Save_CommitOnly);
    Register("BM_Save_WithoutCommit", BM_Save_WithoutCommit);
    Register("BM_Save_JsonOnly", BM_Save_JsonOnly);
    Register("BM_ListSaveFiles", BM_ListSaveFiles)->Arg(5)->Arg(40)->Arg(100)->Arg(400);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

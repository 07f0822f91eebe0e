// Loading every table, as the game does at start-up (read the file, check and
// decrypt it, split the rows, build the typed tables), next to its floor: only the
// Base64 decoding, AES decryption and MD5 digest of the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "data/CSVReader.h"
#include "data/GameplayTables.h"
#include "data/ProgressionTables.h"
#include "data/Security.h"
#include "data/TableSchema.h"
#include "platform/engine/World.h"

namespace {

struct TableFile {
    std::string name, bytes;
};

const std::vector<TableFile>& Files() {
    static const std::vector<TableFile> files = [] {
        std::vector<TableFile> out;
        for (const auto& spec : Data::AllTableSpecs()) {
            std::ifstream in(std::filesystem::path(build::kGeneratedResources) / "Data/Encrypt" / spec.file,
                             std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            out.push_back({spec.file, s.str()});
        }
        return out;
    }();
    return files;
}

size_t TotalBytes() {
    size_t n = 0;
    for (const auto& f : Files()) n += f.bytes.size();
    return n;
}

engine::World& BenchWorld() {
    static engine::World world{engine::WorldServices{}};
    static bool once = [] {
        world.resources.AddRoot(build::kGeneratedResources);
        Data::CustomerData::SetQuestLevelSource([] { return 1; });
        return true;
    }();
    (void)once;
    return world;
}

// What the game does on first use of every table, files read from disk.
void BM_LoadEveryTable(benchmark::State& state) {
    engine::World::SetCurrent(&BenchWorld());
    for (auto _ : state) {
        Data::NewMeatData meat;
        Data::CustomerData guests;
        Data::CoinRubyUpItem upgrades;
        Data::Mission_Item_Data missions;
        Data::AD_Buff_Data buffs;
        Data::QuestData quests;
        Data::Temple_Data temple;
        Data::Pass_Data::Load();
        benchmark::DoNotOptimize(meat.Count() + guests.Count() + upgrades.Count() + missions.Count() +
                                 buffs.Count() + quests.Count() + temple.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes()));
}

// The same from bytes already in memory: decoding and parsing only.
void BM_LoadEveryTable_InMemory(benchmark::State& state) {
    engine::World::SetCurrent(&BenchWorld());
    const auto& f = Files();
    for (auto _ : state) {
        auto rows = [&](int i) {
            return Data::CSVReader::LoadFromString(Data::Security::Verify(f[i].bytes));
        };
        Data::NewMeatData meat(rows(0));
        Data::CustomerData guests(rows(1), 1);
        Data::CoinRubyUpItem upgrades(rows(2));
        Data::Mission_Item_Data missions(rows(3));
        Data::AD_Buff_Data buffs(rows(4));
        Data::QuestData quests(rows(5));
        Data::Temple_Data temple(rows(6));
        Data::Pass_Data::Load(rows(7), rows(8));
        benchmark::DoNotOptimize(meat.Count() + guests.Count() + upgrades.Count() + missions.Count() +
                                 buffs.Count() + quests.Count() + temple.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes()));
}

// Floor: Base64 + AES + MD5 of the same bytes, nothing else.
void BM_Floor_Base64AesMd5(benchmark::State& state) {
    const auto& f = Files();
    for (auto _ : state) {
        size_t n = 0;
        for (const auto& t : f) {
            std::string plain = Data::Security::Decrypt(t.bytes);
            n += Data::Security::GetMD5String(plain).size() + plain.size();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TotalBytes()));
}

}  // namespace

BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadEveryTable_InMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_Base64AesMd5)->Unit(benchmark::kMicrosecond);

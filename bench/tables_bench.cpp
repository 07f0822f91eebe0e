// Loading every table, as the game does at start-up (read the bundle, check and
// decrypt each table, fill the typed rows), next to its floor: only the Base64
// decoding, AES decryption and MD5 digest of the same bytes, through the same gate.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "data/GameplayTables.h"
#include "data/PackedTable.h"
#include "data/ProgressionTables.h"
#include "data/Security.h"
#include "data/Table.h"
#include "data/TableSchema.h"
#include "platform/engine/World.h"

namespace {

const std::string& Bundle() {
    static const std::string bytes = [] {
        std::ifstream in(std::filesystem::path(build::kGeneratedResources) / "Data/Encrypt" /
                             std::string(Data::kBundleFile),
                         std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return bytes;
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

int Total(const Data::NewMeatData& meat, const Data::CustomerData& guests,
          const Data::CoinRubyUpItem& upgrades, const Data::Mission_Item_Data& missions,
          const Data::AD_Buff_Data& buffs, const Data::QuestData& quests, const Data::Temple_Data& temple) {
    return meat.Count() + guests.Count() + upgrades.Count() + missions.Count() + buffs.Count() +
           quests.Count() + temple.Count() +
           static_cast<int>(Data::Pass_Data::daily().size() + Data::Pass_Data::quest().size());
}

// One load each; separate functions so that an instruction count can be taken of
// exactly one of them (valgrind --tool=callgrind --toggle-collect='*OneDiskLoad*',
// divided by its number of calls).

// What the game does on first use of every table, the bundle read from disk each
// time.
__attribute__((noinline)) int OneDiskLoad() {
    Data::TableFiles::Current().Forget();
    Data::NewMeatData meat;
    Data::CustomerData guests;
    Data::CoinRubyUpItem upgrades;
    Data::Mission_Item_Data missions;
    Data::AD_Buff_Data buffs;
    Data::QuestData quests;
    Data::Temple_Data temple;
    Data::Pass_Data::Load();
    return Total(meat, guests, upgrades, missions, buffs, quests, temple);
}

void BM_LoadEveryTable(benchmark::State& state) {
    engine::World::SetCurrent(&BenchWorld());
    for (auto _ : state) benchmark::DoNotOptimize(OneDiskLoad());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bundle().size()));
}

// Every typed table from the rows `rows(spec, (Row*)nullptr)` gives for its spec, as
// the game's start-up fills them; answers a figure of them all so nothing is optimised away.
template <class Rows>
int FillEveryTable(Rows&& rows) {
    using namespace Data;
    NewMeatData meat(rows(NewMeatData::Spec(), static_cast<NewMeatData::Data*>(nullptr)));
    CustomerData guests(rows(CustomerData::Spec(), static_cast<CustomerData::Data*>(nullptr)), 1);
    CoinRubyUpItem upgrades(rows(CoinRubyUpItem::Spec(), static_cast<CoinRubyUpItem::Data*>(nullptr)));
    Mission_Item_Data missions(
        rows(Mission_Item_Data::Spec(), static_cast<Mission_Item_Data::Data*>(nullptr)));
    AD_Buff_Data buffs(rows(AD_Buff_Data::Spec(), static_cast<AD_Buff_Data::Data*>(nullptr)));
    QuestData quests(rows(QuestData::Spec(), static_cast<QuestData::Data*>(nullptr)));
    Temple_Data temple(rows(Temple_Data::Spec(), static_cast<Temple_Data::Data*>(nullptr)));
    Pass_Data::Load(rows(Pass_Data::DailySpec(), static_cast<Pass_Data*>(nullptr)),
                    rows(Pass_Data::QuestSpec(), static_cast<Pass_Data*>(nullptr)));
    return Total(meat, guests, upgrades, missions, buffs, quests, temple);
}

// The same from the bundle's bytes already in memory: splitting, checking,
// decrypting and filling only.
__attribute__((noinline)) int OneMemoryLoad(const std::string& bundle, Data::TableCipher& gate) {
    const auto entries = Data::SplitBundle(bundle);
    auto rows = [&]<class Row>(const Data::TableSpec& spec, Row*) {
        for (const auto& e : entries)
            if (e.name == spec.file)
                if (auto content = gate.Open(e.sealed)) return Data::RowsFromContent<Row>(spec, *content);
        return std::vector<Row>{};
    };
    return FillEveryTable(rows);
}

void BM_LoadEveryTable_InMemory(benchmark::State& state) {
    engine::World::SetCurrent(&BenchWorld());
    Data::TableCipher gate(build::kTableKey);
    for (auto _ : state) benchmark::DoNotOptimize(OneMemoryLoad(Bundle(), gate));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bundle().size()));
}

// For comparison, the same tables sealed as plain table text (each cell split
// out and parsed), as table files held them before they were packed.
const std::vector<std::pair<std::string, std::string>>& PlainFiles() {
    static const std::vector<std::pair<std::string, std::string>> files = [] {
        std::vector<std::pair<std::string, std::string>> out;
        Data::TableCipher gate(build::kTableKey);
        for (const auto& e : Data::SplitBundle(Bundle())) {
            const Data::TableSpec* spec = Data::FindTableSpec(e.name);
            auto content = gate.Open(e.sealed);
            auto source = spec && content ? Data::PackedToSource(*spec, *content) : std::nullopt;
            out.emplace_back(std::string(e.name),
                             Data::Security::MakeTableFile(Data::TableTextFromSource(source.value_or(""))));
        }
        return out;
    }();
    return files;
}

void BM_LoadEveryTable_PlainText_InMemory(benchmark::State& state) {
    engine::World::SetCurrent(&BenchWorld());
    Data::TableCipher gate(build::kTableKey);
    size_t bytes = 0;
    for (const auto& f : PlainFiles()) bytes += f.second.size();
    for (auto _ : state) {
        auto rows = [&]<class Row>(const Data::TableSpec& spec, Row*) {
            for (const auto& [name, sealed] : PlainFiles())
                if (name == spec.file)
                    if (auto content = gate.Open(sealed)) return Data::RowsFromContent<Row>(spec, *content);
            return std::vector<Row>{};
        };
        benchmark::DoNotOptimize(FillEveryTable(rows));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The floor of the plain-text files: Base64 + AES + MD5 of their bytes.
void BM_Floor_PlainText_Base64AesMd5(benchmark::State& state) {
    Data::TableCipher gate(build::kTableKey);
    size_t bytes = 0;
    for (const auto& f : PlainFiles()) bytes += f.second.size();
    for (auto _ : state) {
        size_t n = 0;
        for (const auto& f : PlainFiles())
            if (auto content = gate.Open(f.second)) n += content->size();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// Floor: Base64 + AES + MD5 of the same sealed tables, nothing else.
__attribute__((noinline)) size_t OneFloor(const std::vector<Data::BundleEntry>& entries,
                                          Data::TableCipher& gate) {
    size_t n = 0;
    for (const auto& e : entries)
        if (auto content = gate.Open(e.sealed)) n += content->size();
    return n;
}

void BM_Floor_Base64AesMd5(benchmark::State& state) {
    const auto entries = Data::SplitBundle(Bundle());
    Data::TableCipher gate(build::kTableKey);
    for (auto _ : state) benchmark::DoNotOptimize(OneFloor(entries, gate));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bundle().size()));
}

}  // namespace

BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadEveryTable_InMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_Base64AesMd5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadEveryTable_PlainText_InMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_PlainText_Base64AesMd5)->Unit(benchmark::kMicrosecond);

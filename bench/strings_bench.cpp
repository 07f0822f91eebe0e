// The string tables: parsing one language (done at start-up and on a language
// change), one lookup, and one composite text with a number format. The floor beside
// the parse is a plain pass over the same bytes that only finds the line ends.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "presentation/Format.h"
#include "presentation/Localization.h"

namespace {

std::string ReadTable(const char* name) {
    std::ifstream f(std::string(ZINDORRA_SOURCE_RESOURCES) + "/Data/" + name + ".txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void BM_Floor_FindLineEnds(benchmark::State& state) {
    const std::string text = ReadTable("Korean");
    for (auto _ : state) {
        size_t lines = 0;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Floor_FindLineEnds);

void BM_ParseTable(benchmark::State& state) {
    const std::string text = ReadTable("Korean");
    for (auto _ : state) {
        Localization::Table t;
        benchmark::DoNotOptimize(Localization::ParseTable(text, t));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTable);

void BM_Lookup(benchmark::State& state) {
    Localization::Table t;
    Localization::ParseTable(ReadTable("English"), t);
    for (auto _ : state) benchmark::DoNotOptimize(t.find(std::string_view("Temple_Reward_Message")));
}
BENCHMARK(BM_Lookup);

void BM_CompositeWithThousands(benchmark::State& state) {
    const std::vector<Format::Arg> args = {"coins", 1234567};
    for (auto _ : state) benchmark::DoNotOptimize(Format::Composite("You collected {1:#,###} {0}!", args));
}
BENCHMARK(BM_CompositeWithThousands);

}  // namespace

// Lets the table parser link without the component it pulls into the game.
bool LocalizeComponentLinked() { return false; }

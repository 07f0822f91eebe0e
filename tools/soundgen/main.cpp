// soundgen: renders the game's music, effects and customer voices from the recipes
// in content/sounds/ into 16-bit mono WAV files.
//
//   soundgen --recipes DIR --out DIR [--species FILE] [--report] [NAME…]
//
// --species names the customer types (content/tables/species.txt) that must each
// have a voice; --report prints length, loudness, peak and, for loops, the seam;
// NAMEs limit the run to those clips (handy while tuning a recipe).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Master.h"
#include "Recipes.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace sg;

namespace {

// Loudness per category: music sits under the effects, voices match the effects.
double TargetRms(Category c) {
    switch (c) {
        case Category::Music:
            return -18;
        case Category::Effect:
            return -17;
        case Category::Voice:
            return -17;
    }
    return -18;
}

bool LoadJson(const fs::path& p, json& out, std::string& error) {
    std::ifstream in(p);
    if (!in) {
        error = "cannot read";
        return false;
    }
    try {
        out = json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    if (!out.is_object()) {
        error = "must hold one JSON object";
        return false;
    }
    return true;
}

struct Job {
    std::string name;
    fs::path source;
    Category category;
    json recipe;
    json species;  // voices only
    std::string line;
};

std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The customer types named in the species list (first column; '#' starts a comment).
std::vector<int> SpeciesTypes(const fs::path& p, std::string& error) {
    std::ifstream in(p);
    if (!in) {
        error = "cannot read " + p.string();
        return {};
    }
    std::vector<int> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        try {
            out.push_back(std::stoi(line));
        } catch (...) {
            error = p.string() + ": line without a customer type: " + line;
            return {};
        }
    }
    return out;
}

// How far the seam of a loop jumps, against the largest step inside the clip.
double SeamRatio(const Buffer& b) {
    if (b.size() < 2) return 0;
    double maxStep = 1e-9;
    for (size_t i = 1; i < b.size(); ++i) maxStep = std::max(maxStep, std::abs(b.s[i] - b.s[i - 1]));
    return std::abs(b.s.front() - b.s.back()) / maxStep;
}

}  // namespace

static int Run(int argc, char** argv) {
    fs::path recipes, outDir, speciesFile;
    bool report = false;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--recipes" && i + 1 < argc)
            recipes = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (a == "--species" && i + 1 < argc)
            speciesFile = argv[++i];
        else if (a == "--report")
            report = true;
        else if (!a.empty() && a[0] != '-')
            only.insert(a);
        else {
            std::cerr << "usage: soundgen --recipes DIR --out DIR [--species FILE] [--report] [NAME...]\n";
            return 2;
        }
    }
    if (recipes.empty() || outDir.empty()) {
        std::cerr << "usage: soundgen --recipes DIR --out DIR [--species FILE] [--report] [NAME...]\n";
        return 2;
    }

    std::vector<Job> jobs;
    int failures = 0;
    auto fail = [&](const fs::path& where, const std::string& what) {
        std::cerr << "soundgen: " << where.string() << ": " << what << "\n";
        ++failures;
    };
    for (auto [dir, cat] : {std::pair{"music", Category::Music}, std::pair{"effects", Category::Effect}}) {
        for (const auto& p : JsonFiles(recipes / dir)) {
            Job j{p.stem().string(), p, cat, {}, {}, {}};
            std::string err;
            if (!LoadJson(p, j.recipe, err)) {
                fail(p, err);
                continue;
            }
            jobs.push_back(std::move(j));
        }
    }
    fs::path voicesFile = recipes / "voices.json";
    json voices;
    std::string err;
    if (!LoadJson(voicesFile, voices, err)) {
        fail(voicesFile, err);
    } else if (!voices.contains("lines") || !voices["lines"].is_object() || !voices.contains("species") ||
               !voices["species"].is_array()) {
        fail(voicesFile, "needs \"lines\" (an object) and \"species\" (a list)");
    } else {
        std::set<int> have;
        for (const json& sp : voices["species"]) {
            int type = sp.value("type", 0);
            if (type < 1 || type > 99 || !have.insert(type).second) {
                fail(voicesFile, "species entry with a missing, out-of-range or repeated type");
                continue;
            }
            char digits[8];
            std::snprintf(digits, sizeof digits, "%02d", type);
            for (auto& [line, lr] : voices["lines"].items())
                jobs.push_back(
                    Job{std::string(digits) + "_" + line, voicesFile, Category::Voice, lr, sp, line});
        }
        if (!speciesFile.empty()) {
            for (int t : SpeciesTypes(speciesFile, err))
                if (!have.count(t)) fail(voicesFile, "customer type " + std::to_string(t) + " has no voice");
            if (!err.empty()) fail(speciesFile, err);
        }
    }
    if (!only.empty()) std::erase_if(jobs, [&](const Job& j) { return !only.count(j.name); });
    if (failures) return 1;

    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "soundgen: cannot make " << outDir.string() << ": " << ec.message() << "\n";
        return 1;
    }

    // Clips are independent: render them on a few threads (the build machine is shared).
    std::vector<std::string> errors(jobs.size()), lines(jobs.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            Job& j = jobs[i];
            Clip clip;
            std::string e;
            bool ok = j.category == Category::Music    ? RenderMusic(j.name, j.recipe, clip, e)
                      : j.category == Category::Effect ? RenderEffect(j.name, j.recipe, clip, e)
                                                       : RenderVoice(j.species, j.line, j.recipe, clip, e);
            if (!ok) {
                errors[i] = j.source.string() + ": " + j.name + ": " + e;
                continue;
            }
            // A recipe may set its own loudness where the mix needs it (the shift's music
            // has to carry over a busy grill, the sizzle has to sit under it).
            double target = TargetRms(j.category);
            if (auto it = j.recipe.find("loudness"); it != j.recipe.end()) {
                if (!it->is_number() || it->get<double>() < -40 || it->get<double>() > -8) {
                    errors[i] = j.source.string() + ": " + j.name +
                                ": loudness must be a number from -40 to -8 (dB RMS)";
                    continue;
                }
                target = it->get<double>();
            }
            Master(clip.audio, target);
            if (!WriteWav((outDir / (j.name + ".wav")).string(), clip.audio, e)) {
                errors[i] = e;
                continue;
            }
            if (report) {
                char buf[200];
                std::snprintf(buf, sizeof buf, "%-28s %7.3f s  rms %6.1f dB  peak %5.1f dB%s", j.name.c_str(),
                              static_cast<double>(clip.audio.size()) / kRate, ActiveRmsDb(clip.audio),
                              PeakDb(clip.audio), clip.loop ? "  loop" : "");
                lines[i] = buf;
                if (clip.loop) {
                    std::snprintf(buf, sizeof buf, "  seam %.2f of the largest step", SeamRatio(clip.audio));
                    lines[i] += buf;
                }
            }
        }
    };
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < n; ++k) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!errors[i].empty()) {
            std::cerr << "soundgen: " << errors[i] << "\n";
            ++failures;
        }
        if (report && !lines[i].empty()) std::cout << lines[i] << "\n";
    }
    return failures ? 1 : 0;
}

int main(int argc, char** argv) {
    // A build tool that stops on an exception must still say why and fail the build step.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
}

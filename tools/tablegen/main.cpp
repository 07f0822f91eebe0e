// tablegen: turns a table's CSV source into the encrypted table file the game
// reads, refusing any row that does not fit its columns; with --decode it turns a
// table file back into CSV so a maintainer can read what a build shipped.
//
//   tablegen SOURCE.csv OUTPUT [--customers GuestData.csv] [--key KEY]
//   tablegen --check SOURCE.csv [--customers GuestData.csv]
//   tablegen --decode FILE [--key KEY]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "data/CSVReader.h"
#include "data/Security.h"
#include "data/TableSchema.h"
#include "data/Validation.h"

namespace fs = std::filesystem;
using namespace Data;

namespace {

int Usage() {
    std::cerr
        << "usage: tablegen SOURCE.csv OUTPUT [--customers GuestData.csv] [--key KEY]\n"
           "       tablegen --check SOURCE.csv [--customers GuestData.csv]\n"
           "       tablegen --decode FILE [--key KEY]\n"
           "The table name is the source's file name without .csv; KEY defaults to the build's table key.\n";
    return 2;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The checks a table must pass on its own (and, for the mission items, against
// the customer types).
std::vector<std::string> ValidateTable(const std::string& name, const std::string& text,
                                       const std::optional<std::string>& customersText) {
    std::vector<std::string> out;
    auto rows = [&] { return CSVReader::LoadFromString(text); };
    if (name == NewMeatData::kFile)
        ValidateMeat(NewMeatData(rows()), out);
    else if (name == CustomerData::kFile)
        ValidateCustomers(CustomerData(rows(), 1), out);
    else if (name == CoinRubyUpItem::kFile)
        ValidateUpgrades(CoinRubyUpItem(rows()), out);
    else if (name == Mission_Item_Data::kFile) {
        std::optional<CustomerData> customers;
        if (customersText)
            customers.emplace(CSVReader::LoadFromString(TableTextFromSource(*customersText)), 1);
        ValidateMissionItems(Mission_Item_Data(rows()), customers ? &*customers : nullptr, out);
    } else if (name == AD_Buff_Data::kFile)
        ValidateBuffs(AD_Buff_Data(rows()), out);
    else if (name == QuestData::kFile)
        ValidateQuests(QuestData(rows()), out);
    else if (name == Temple_Data::kFile)
        ValidateTemple(Temple_Data(rows()), out);
    else if (name == Pass_Data::kDailyFile || name == Pass_Data::kQuestFile) {
        std::vector<Pass_Data> track;
        auto r = rows();
        for (int k = 0; k < r.Count(); ++k) {
            Pass_Data p;
            p.Init(*r.GetRow(k));
            track.push_back(p);
        }
        ValidatePassTrack(name == Pass_Data::kDailyFile ? Pass_Data::kDailyFile : Pass_Data::kQuestFile,
                          track, out);
    }
    return out;
}

int Decode(const std::string& file, const std::string& key) {
    auto text = ReadFile(file);
    if (!text) {
        std::cerr << "tablegen: cannot read " << file << "\n";
        return 1;
    }
    std::string csv = Security::Verify(*text, key);
    if (csv.empty()) {
        std::cerr << "tablegen: " << file << " does not decode with this key or its digest does not match\n";
        return 1;
    }
    std::cout << csv;
    return 0;
}

int Build(const std::string& source, const std::string* output,
          const std::optional<std::string>& customersPath, const std::string& key) {
    const std::string name = fs::path(source).stem().string();
    const TableSpec* spec = FindTableSpec(name);
    if (!spec) {
        std::cerr << "tablegen: " << source << ": " << name << " is not one of the game's tables\n";
        return 1;
    }
    auto text = ReadFile(source);
    if (!text) {
        std::cerr << "tablegen: cannot read " << source << "\n";
        return 1;
    }
    std::optional<std::string> customers;
    if (customersPath) {
        customers = ReadFile(*customersPath);
        if (!customers) {
            std::cerr << "tablegen: cannot read " << *customersPath << "\n";
            return 1;
        }
    }
    auto problems = CheckSource(*spec, *text, source);
    const std::string table = TableTextFromSource(*text);
    if (problems.empty())
        for (auto& p : ValidateTable(name, table, customers)) problems.push_back(source + ": " + p);
    if (!problems.empty()) {
        for (auto& p : problems) std::cerr << p << "\n";
        std::cerr << "tablegen: refused " << source << " (" << problems.size() << " problem"
                  << (problems.size() == 1 ? "" : "s") << ")\n";
        return 1;
    }
    if (!output) return 0;
    const std::string file = Security::MakeTableFile(table, key);
    if (file.empty()) {
        std::cerr << "tablegen: the key must be 32 characters\n";
        return 1;
    }
    // Written beside the target and renamed, so a build never leaves half a file.
    fs::path out(*output);
    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    fs::path tmp = out;
    tmp += ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o << file;
        if (!o.flush()) {
            std::cerr << "tablegen: cannot write " << tmp << "\n";
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::cerr << "tablegen: cannot write " << out << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string key = build::kTableKey;
    std::optional<std::string> customers;
    std::vector<std::string> positional;
    std::string mode = "build";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--decode" || a == "--check")
            mode = a.substr(2);
        else if (a == "--key" || a == "--customers") {
            if (i + 1 >= args.size()) return Usage();
            (a == "--key" ? key : customers.emplace()) = args[++i];
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a.rfind("--", 0) == 0) {
            std::cerr << "tablegen: unknown option " << a << "\n";
            return Usage();
        } else
            positional.push_back(a);
    }
    if (mode == "decode") return positional.size() == 1 ? Decode(positional[0], key) : Usage();
    if (mode == "check")
        return positional.size() == 1 ? Build(positional[0], nullptr, customers, key) : Usage();
    if (positional.size() != 2) return Usage();
    return Build(positional[0], &positional[1], customers, key);
}

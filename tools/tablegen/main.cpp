// tablegen: turns the tables' CSV sources into the sealed table files the game
// reads, refusing any source that does not fit its schema or lacks rows the game
// asks for; with --decode it turns a table file back into CSV so a maintainer can
// read what a build shipped.
//
//   tablegen --bundle OUTPUT SOURCE.csv... [--key KEY]
//   tablegen SOURCE.csv OUTPUT [--customers GuestData.csv] [--key KEY] [--text]
//   tablegen --check SOURCE.csv [--customers GuestData.csv]
//   tablegen --decode FILE [--table NAME] [--key KEY]
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "data/PackedTable.h"
#include "data/Security.h"
#include "data/TableSchema.h"
#include "data/Validation.h"

namespace fs = std::filesystem;
using namespace Data;

namespace {

// Returns 2 so that main can end a bad command line with it in one statement; refused tables and
// failed reads or writes give 1 instead.
int Usage() {
    std::cerr
        << "usage: tablegen --bundle OUTPUT SOURCE.csv... [--key KEY]\n"
           "       tablegen SOURCE.csv OUTPUT [--customers GuestData.csv] [--key KEY] [--text]\n"
           "       tablegen --check SOURCE.csv [--customers GuestData.csv]\n"
           "       tablegen --decode FILE [--table NAME] [--key KEY]\n"
           "A table's name is its source's file name without .csv; KEY defaults to the build's table key.\n"
           "--bundle writes every table into one file; --text writes a table as plain CSV text instead\n"
           "of packed records.\n";
    return 2;
}

// Binary mode keeps the bytes as they are on disk, which sealed files need. An empty file comes
// back as an empty string; nullopt means only that it could not be opened.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Written beside the target and renamed, so a build never leaves half a file.
bool WriteFile(const std::string& path, const std::string& bytes) {
    fs::path out(path);
    std::error_code ec;
    // The result is not looked at here: if the directory cannot be made, opening the temporary
    // file fails and is reported below.
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    fs::path tmp = out;
    // Appends to the whole name, so "out/tables.dat" becomes "out/tables.dat.tmp". Staying in the
    // same directory keeps the rename within one file system.
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename, because Windows will not rename a
        // file that is still open.
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o << bytes;
        // Flushing pushes buffered bytes out so that a full disk shows up now. A failed open is
        // caught here too, since the stream is then already in a failed state.
        if (!o.flush()) {
            std::cerr << "tablegen: cannot write " << tmp << "\n";
            return false;
        }
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        std::cerr << "tablegen: cannot write " << out << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

// A source read against its schema and checked, ready to pack.
struct Source {
    std::string path;
    // Not owned. Load returns a Source only when this is set, so later code uses it without a null
    // check.
    const TableSpec* spec = nullptr;
    SourceTable table;
    std::string packed;
};

// Each nullopt return adds at least one entry to problems, and callers rely on that: an empty list
// means the source loaded. Problems are gathered rather than printed, so one run can report
// several files.
std::optional<Source> Load(const std::string& path, std::vector<std::string>& problems) {
    // The file name alone picks the schema: "tables/GuestData.csv" is looked up as "GuestData".
    const std::string name = fs::path(path).stem().string();
    Source s{path, FindTableSpec(name), {}, {}};
    if (!s.spec) {
        problems.push_back(path + ": " + name + " is not one of the game's tables");
        return std::nullopt;
    }
    auto text = ReadFile(path);
    if (!text) {
        problems.push_back("cannot read " + path);
        return std::nullopt;
    }
    s.table = ReadSource(*s.spec, *text, path);
    if (!s.table.problems.empty()) {
        problems.insert(problems.end(), s.table.problems.begin(), s.table.problems.end());
        return std::nullopt;
    }
    s.packed = PackTable(*s.spec, s.table.rows, s.table.values);
    return s;
}

// The content checks, run on the packed records exactly as the game will read them.
void Validate(const Source& s, const std::string* customers, std::vector<std::string>& problems) {
    // Only borrows the caller's string. The check gets a null pointer when no customers were
    // given, which keeps that case apart from a customers table that is empty.
    std::string_view guests;
    if (customers) guests = *customers;
    for (auto& p : ValidateTableContent(s.spec->file, s.packed, customers ? &guests : nullptr))
        problems.push_back(s.path + ": " + p);
}

int Refuse(const std::string& what, const std::vector<std::string>& problems) {
    for (auto& p : problems) std::cerr << p << "\n";
    std::cerr << "tablegen: refused " << what << " (" << problems.size() << " problem"
              << (problems.size() == 1 ? "" : "s") << ")\n";
    return 1;
}

// An empty result means the key was refused; both callers test for it before writing anything.
std::string Seal(const std::string& content, const std::string& key) {
    return Security::MakeTableFile(content, key);
}

// Serves both the one-table build and --check, where output is null and the work ends after
// validation.
int Single(const std::string& source, const std::string* output,
           const std::optional<std::string>& customersPath, const std::string& key, bool text) {
    std::vector<std::string> problems;
    auto s = Load(source, problems);
    std::optional<Source> guests;
    if (s && customersPath) guests = Load(*customersPath, problems);
    // If the customers file failed to load, problems is no longer empty, so the source is not
    // checked as though no customers had been asked for.
    if (s && problems.empty()) Validate(*s, guests ? &guests->packed : nullptr, problems);
    if (!problems.empty()) return Refuse(source, problems);
    if (!output) return 0;
    // Validation has run on the packed records even when text is wanted; text changes only what
    // gets sealed, and the key is needed either way.
    const std::string file = Seal(text ? TableTextFromSource(*ReadFile(source)) : s->packed, key);
    if (file.empty()) {
        std::cerr << "tablegen: the key must be 32 characters\n";
        return 1;
    }
    return WriteFile(*output, file) ? 0 : 1;
}

int Bundle(const std::string& output, const std::vector<std::string>& sources, const std::string& key) {
    std::vector<std::string> problems;
    std::map<std::string, Source> byName;
    for (const auto& path : sources)
        if (auto s = Load(path, problems)) {
            const std::string name = s->spec->file;
            // Two paths with the same stem, such as "a/GuestData.csv" and "b/GuestData.csv",
            // collide here. The first stays in the map and the second is reported.
            if (!byName.emplace(name, std::move(*s)).second)
                problems.push_back(path + ": " + name + " is given twice");
        }
    // Runs only while there are no problems, so a source that failed to load is not also called
    // missing. Adding a message ends the reporting, so two absent tables give one message.
    for (const auto& spec : AllTableSpecs())
        if (!byName.count(spec.file) && problems.empty())
            problems.push_back(std::string("no source for ") + spec.file + " (the bundle holds every table)");
    if (problems.empty()) {
        // The bundle checks its tables against its own customers, so it takes no --customers file.
        const std::string* guests = &byName.at(CustomerData::kFile).packed;
        for (const auto& [name, s] : byName) Validate(s, guests, problems);
    }
    if (!problems.empty()) return Refuse(output, problems);
    std::vector<std::pair<std::string, std::string>> sealed;
    // Follows the schema list, so the order of tables in the bundle does not depend on the order
    // of the arguments.
    for (const auto& spec : AllTableSpecs()) {
        sealed.emplace_back(spec.file, Seal(byName.at(spec.file).packed, key));
        if (sealed.back().second.empty()) {
            std::cerr << "tablegen: the key must be 32 characters\n";
            return 1;
        }
    }
    return WriteFile(output, JoinBundle(sealed)) ? 0 : 1;
}

// Prints one table's content as a source: packed records with a header, a plain
// table text as it is.
bool PrintContent(std::string_view name, std::string_view content) {
    // Plain text needs no schema, so the name matters only for packed records.
    if (!IsPacked(content)) {
        std::cout << content;
        return true;
    }
    const TableSpec* spec = FindTableSpec(name);
    auto text = spec ? PackedToSource(*spec, content) : std::nullopt;
    if (!text) return false;
    std::cout << *text;
    return true;
}

int Decode(const std::string& path, const std::optional<std::string>& table, const std::string& key) {
    auto file = ReadFile(path);
    if (!file) {
        std::cerr << "tablegen: cannot read " << path << "\n";
        return 1;
    }
    TableCipher gate(key);
    // A space in the first line marks a bundle. Without a newline, find gives npos and substr
    // takes the whole file as that line.
    const bool bundle = file->substr(0, file->find('\n')).find(' ') != std::string::npos;
    if (!bundle) {
        auto content = gate.Open(*file);
        // Keeps any extension, unlike Load, so a packed table in a file not named after it needs
        // --table.
        const std::string name = table.value_or(fs::path(path).filename().string());
        if (!content || !PrintContent(name, *content)) {
            std::cerr << "tablegen: " << path
                      << " does not decode with this key or its digest does not match\n";
            return 1;
        }
        return 0;
    }
    bool found = false;
    for (const auto& e : SplitBundle(*file)) {
        if (table && e.name != *table) continue;
        found = true;
        // With --table the heading is left out, so the output is the table's content alone.
        if (!table) std::cout << "## " << e.name << "\n";
        auto content = gate.Open(e.sealed);
        if (!content || !PrintContent(e.name, *content)) {
            std::cerr << "tablegen: " << path << ": " << e.name
                      << " does not decode with this key or its digest does not match\n";
            return 1;
        }
    }
    if (!found) {
        std::cerr << "tablegen: " << path << " holds no table " << table.value_or("") << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string key = build::kTableKey;
    std::optional<std::string> customers, table;
    std::vector<std::string> positional;
    std::string mode = "build";
    bool text = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--decode" || a == "--check" || a == "--bundle")
            mode = a.substr(2);
        else if (a == "--text")
            text = true;
        else if (a == "--key" || a == "--customers" || a == "--table") {
            // The next argument is taken as the value whatever it looks like: "--key --text" makes
            // "--text" the key. For the optionals, emplace() creates an empty string to assign
            // into.
            if (i + 1 >= args.size()) return Usage();
            (a == "--key" ? key : a == "--table" ? table.emplace() : customers.emplace()) = args[++i];
        } else if (a == "--help" || a == "-h") {
            Usage();
            // Help that was asked for is a success, so Usage's 2 is dropped.
            return 0;
        } else if (a.rfind("--", 0) == 0) {
            std::cerr << "tablegen: unknown option " << a << "\n";
            return Usage();
        } else
            positional.push_back(a);
    }
    if (mode == "decode") return positional.size() == 1 ? Decode(positional[0], table, key) : Usage();
    if (mode == "check")
        return positional.size() == 1 ? Single(positional[0], nullptr, customers, key, false) : Usage();
    if (mode == "bundle") {
        // The output comes first here, while the one-table build takes the source first.
        if (positional.size() < 2) return Usage();
        return Bundle(positional[0], {positional.begin() + 1, positional.end()}, key);
    }
    if (positional.size() != 2) return Usage();
    return Single(positional[0], &positional[1], customers, key, text);
}

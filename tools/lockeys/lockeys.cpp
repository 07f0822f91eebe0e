// lockeys: checks the eight string tables against what the game asks of them.
//
//   lockeys --root <source dir>
//
// reads resources/Data/<language>.txt, content/strings/required_keys.txt, the tables
// in content/tables/*.csv, the game's sources (getString / getStringFormat with a
// written-out key) and the templates under resources/ (the "key" of Localize
// components), and reports, one line each:
//   - a key some caller needs that a language lacks;
//   - a key one language has and another has not;
//   - a text whose placeholders differ from the English text of the same key;
//   - a placeholder beyond the values its callers fill in, or one that is malformed.
// Exit status 0 when all is well, 1 when something was reported, 2 on bad usage.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "presentation/Localization.h"

namespace fs = std::filesystem;

// The table's constructor pulls the Localize component into the game's programs; the
// checker only parses tables and has no widgets to fill.
bool LocalizeComponentLinked() { return false; }

namespace {

// Each name is also a file name: Run adds ".txt" and looks under resources/Data. Adding a language
// here makes its file mandatory, because one that cannot be opened is reported.
const char* kLanguages[] = {
    "English",       "JP",        "Korean", "Chinese_Traditional", "Chinese_Simplified",
    "Indonesia_Ind", "German_de", "Spanish"};
// Lies below every real count, so it must be tested for before counts are compared, as Require and
// Run do.
constexpr int kUnknown = -1;

struct Need {
    int args = kUnknown;  // values the callers fill in; kUnknown when a caller's count is not known
    std::string why;      // who needs it, for the report
};

// Filled by the four collecting functions before Run looks at any table, and only read after that.
std::map<std::string, Need> needs;
int problems = 0;

// Every finding must pass through here: the count it raises decides the exit status, so a line
// printed directly would still let the run end with 0.
void Report(const std::string& line) {
    std::cout << line << "\n";
    ++problems;
}

// try_emplace leaves an existing entry alone, so the first caller's reason stays until a smaller
// known count replaces both fields. With callers that fill in 3, an unknown number and then 1, the
// entry ends at 1 and names the third caller.
void Require(const std::string& key, int args, const std::string& why) {
    auto [it, fresh] = needs.try_emplace(key, Need{args, why});
    if (fresh) return;
    // Several callers: the fewest values any of them fills in is what the text may use.
    if (args != kUnknown && (it->second.args == kUnknown || args < it->second.args))
        it->second = Need{args, why};
}

// ok tells whether the file opened, which the returned text cannot, since an empty file also gives
// an empty string.
std::string ReadFile(const fs::path& p, bool& ok) {
    std::ifstream f(p, std::ios::binary);
    ok = static_cast<bool>(f);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Placeholder indices of a text, or false when a brace is malformed.
bool Placeholders(const std::string& s, std::set<int>& out, std::string& error) {
    // Doubled braces are literal ones and are stepped over as a pair. The scan stops at the first
    // malformed brace, when out may already hold earlier indices, so the set is complete only when
    // the result is true.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '{') {
            if (i + 1 < s.size() && s[i + 1] == '{') {
                ++i;
                continue;
            }
            size_t close = s.find('}', i);
            if (close == std::string::npos) {
                error = "a '{' that does not close";
                return false;
            }
            std::string item = s.substr(i + 1, close - i - 1);
            // A width or format may follow the index: "{0:N0}" gives the item "0:N0" and the index
            // "0". With neither sign, find_first_of returns npos and the whole item is the index.
            size_t end = item.find_first_of(",:");
            std::string index = item.substr(0, end);
            // The limit of three digits keeps std::stoi below from overflowing; "{}", "{name}" and
            // "{1234}" all end here. The lambda takes unsigned char because std::isdigit is
            // undefined for the negative values that bytes of UTF-8 text can have as char.
            if (index.empty() ||
                !std::all_of(index.begin(), index.end(), [](unsigned char c) { return std::isdigit(c); }) ||
                index.size() > 3) {
                error = "the placeholder {" + item + "}";
                return false;
            }
            out.insert(std::stoi(index));
            // Continues from the closing brace, which the loop would otherwise meet again and take
            // for a stray one.
            i = close;
        } else if (s[i] == '}') {
            if (i + 1 < s.size() && s[i + 1] == '}') {
                ++i;
                continue;
            }
            error = "a '}' without its '{'";
            return false;
        }
    }
    return true;
}

// Cells are split at every comma without any quoting, so a cell cannot contain one. An unreadable
// file gives no rows, just as an empty one does.
std::vector<std::vector<std::string>> ReadCsv(const fs::path& p) {
    std::vector<std::vector<std::string>> rows;
    bool ok = false;
    std::string text = ReadFile(p, ok);
    if (!ok) return rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // std::getline cuts only at '\n', so with Windows line ends the '\r' would stay in the
        // last cell and make a blank line look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream ls(line);
        while (std::getline(ls, cell, ',')) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// A missing, empty, non-numeric or overflowing cell becomes -1, which lets callers skip it with
// one comparison. std::stoi ignores what follows the digits, so "12x" is 12.
int Int(const std::vector<std::string>& row, size_t i) {
    if (i >= row.size()) return -1;
    try {
        return std::stoi(row[i]);
    } catch (...) {
        return -1;
    }
}

void RequiredList(const fs::path& p) {
    bool ok = false;
    std::string text = ReadFile(p, ok);
    if (!ok) {
        Report(p.string() + ": cannot be read");
        return;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        std::string key = line.substr(0, tab);
        // A line without a tab means no values, so its text may hold no placeholder. A 2 after the
        // tab allows {0} and {1}, and "-" switches that check off for this caller.
        int args = 0;
        if (tab != std::string::npos) {
            std::string a = line.substr(tab + 1);
            args = a == "-" ? kUnknown : std::atoi(a.c_str());
        }
        Require(key, args, "content/strings/required_keys.txt");
    }
}

// The keys the tables lead to: names of customer types and upgrade levels, the
// quest texts, the temple stats.
void FromTables(const fs::path& dir) {
    const std::string why = "content/tables";
    for (auto& r : ReadCsv(dir / "GuestData.csv"))
        if (Int(r, 0) > 0) Require("guest_" + std::to_string(Int(r, 0)), 0, why + "/GuestData.csv");

    const std::map<int, std::string> upgradeParts = {
        {1, "Grill_"}, {2, "Scraper_"},  {3, "BreakTime_"}, {4, "Kitchen_"},   {5, "Storage_"},
        {6, "Heart_"}, {7, "Interior_"}, {8, "AutoGrill_"}, {9, "FullSteak_"}, {10, "Oil_"}};
    for (const char* file : {"CoinRubyUpItemData.csv", "MissionItemData.csv"}) {
        for (auto& r : ReadCsv(dir / file)) {
            auto part = upgradeParts.find(Int(r, 0));
            if (part == upgradeParts.end()) continue;
            std::string n = std::to_string(Int(r, 3));
            Require("Item_Name_" + part->second + n, 1, why + "/" + file);
            Require("Item_Description_" + part->second + n, 0, why + "/" + file);
            Require("Item_Tip_" + part->second + "1", 0, why + "/" + file);
            if (Int(r, 0) == 10 && Int(r, 8) >= 0)  // the oil's first mission names a customer type
                Require("guest_" + std::to_string(Int(r, 8)), 0, why + "/" + file);
        }
    }
    for (auto& r : ReadCsv(dir / "NewMeatData.csv")) {
        std::string n = std::to_string(Int(r, 3));
        Require("Item_Name_Meat_" + n, 1, why + "/NewMeatData.csv");
        Require("Item_Description_Meat_" + n, 0, why + "/NewMeatData.csv");
    }
    for (auto& r : ReadCsv(dir / "TempleData.csv"))
        if (Int(r, 4) >= 0) Require("Tem_Stat_" + std::to_string(Int(r, 4)), 0, why + "/TempleData.csv");

    for (auto& r : ReadCsv(dir / "QuestData.csv")) {
        const int code = Int(r, 1), goal = Int(r, 2), speaker = Int(r, 5);
        const std::string src = why + "/QuestData.csv (quest " + std::to_string(Int(r, 0)) + ")";
        if (speaker > 0) Require("Quest.Clear_" + std::to_string(speaker), 0, src);
        // The quest panel's heading and the speaker's words (content/strings/quests.py).
        Require("Q.Title_" + std::to_string(Int(r, 0)), 0, src);
        Require("Q.Story_" + std::to_string(Int(r, 0)), 1, src);  // {0}: the goal
        // The keys the quest panel asks for (the tracker's own rules).
        const std::string target = Data::QuestCode::TargetKey(code, goal);
        const int k = Data::QuestCode::TextKey(code);
        if (!target.empty()) Require(target, 0, src);
        using Q = Data::QuestCode;
        const int typeArgs = (k == Q::TempleBuild || k == Q::Offering || k == Q::Achievement) ? 1 : 2;
        Require("Q.Type_" + std::to_string(k), typeArgs, src);
        Require("Q.Unit_" + std::to_string(k), 0, src);
    }
}

// Counts the arguments after the key of a getStringFormat call; kUnknown when they
// come as one list that is not written out.
int CountArgs(const std::string& s, size_t pos) {
    // pos: just after the closing quote of the key.
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    if (pos >= s.size() || s[pos] == ')') return 0;
    // Anything but a comma after the key, such as a '+', leaves the count open.
    if (s[pos] != ',') return kUnknown;
    ++pos;
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    bool braced = pos < s.size() && s[pos] == '{';
    if (braced) ++pos;
    int depth = 0, count = 1;
    bool any = false;
    for (; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"' || c == '\'') {
            // A literal is skipped whole, since a comma or bracket inside it must not count. A
            // backslash skips the next character too, so an escaped quote does not end the
            // literal.
            for (++pos; pos < s.size() && s[pos] != c; ++pos)
                if (s[pos] == '\\') ++pos;
            any = true;
            continue;
        }
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if (c == ')' || c == ']' || c == '}') {
            // A closing bracket at depth 0 ends the values: "{a, b}" gives 2, "{}" gives 0 because
            // nothing but space was seen, and an unbraced "a, b)" gives 2.
            if (depth == 0) return braced && c == '}' ? (any ? count : 0) : (c == ')' ? count : kUnknown);
            --depth;
        } else if (c == ',' && depth == 0)
            ++count;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            any = true;
        // A parenthesis that closes inside the first unbraced argument, as in f(x), stops the
        // count, and the result is kUnknown.
        if (!braced && depth == 0 && count == 1 && c == ')') break;
    }
    return kUnknown;
}

void FromSources(const fs::path& root) {
    // The key must be a literal right after the opening parenthesis. The match ends with its
    // closing quote, which is where CountArgs expects to start.
    static const std::regex call(R"re(\b(getString|getStringFormat)\s*\(\s*"((?:[^"\\]|\\.)+)")re");
    for (const char* dir :
         {"app", "grill", "lobby", "temple", "presentation", "profile", "data", "platform"}) {
        fs::path d = root / dir;
        if (!fs::exists(d)) continue;
        for (auto& e : fs::recursive_directory_iterator(d)) {
            auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            bool ok = false;
            std::string text = ReadFile(e.path(), ok);
            for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator();
                 ++it) {
                const auto& m = *it;
                const std::string key = m[2];
                const size_t after = static_cast<size_t>(m.position(0) + m.length(0));
                // getString fills nothing in, so a key it uses may have no placeholder in any
                // language.
                const int args = m[1] == "getString" ? 0 : CountArgs(text, after);
                const auto line = std::count(text.begin(), text.begin() + m.position(0), '\n') + 1;
                Require(key, args, fs::relative(e.path(), root).string() + ":" + std::to_string(line));
            }
        }
    }
}

// Visits the whole tree, including what lies inside a Localize object. A template does not say how
// many values are filled in, hence kUnknown. contains is asked before j[field] because reading an
// absent key of a const json object is undefined.
void LocalizeKeys(const nlohmann::json& j, const std::string& where) {
    if (j.is_object()) {
        const std::string type = j.value("type", "");
        if (type == "Localize") {
            for (const char* field : {"key", "keyName"})
                if (j.contains(field) && j[field].is_string() && !j[field].get<std::string>().empty())
                    Require(j[field].get<std::string>(), kUnknown, where);
        }
        for (auto& [k, v] : j.items()) LocalizeKeys(v, where);
    } else if (j.is_array()) {
        for (auto& v : j) LocalizeKeys(v, where);
    }
}

void FromTemplates(const fs::path& root) {
    fs::path d = root / "resources";
    if (!fs::exists(d)) return;
    for (auto& e : fs::recursive_directory_iterator(d)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        bool ok = false;
        std::string text = ReadFile(e.path(), ok);
        // With exceptions turned off, a broken file comes back as a discarded value instead of
        // ending the whole run.
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) continue;  // the template loader reports broken files itself
        LocalizeKeys(j, fs::relative(e.path(), root).string());
    }
}

}  // namespace

static int Run(int argc, char** argv) {
    fs::path root;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else {
            std::cerr << "usage: lockeys --root <source dir>\n";
            return 2;
        }
    }
    if (root.empty()) {
        std::cerr << "usage: lockeys --root <source dir>\n";
        return 2;
    }

    // All callers must be known before the tables are checked, because a later one may still lower
    // the number of values a text may use.
    RequiredList(root / "content/strings/required_keys.txt");
    FromTables(root / "content/tables");
    FromSources(root);
    FromTemplates(root);

    std::map<std::string, Localization::Table> tables;
    for (const char* lang : kLanguages) {
        bool ok = false;
        std::string text = ReadFile(root / "resources/Data" / (std::string(lang) + ".txt"), ok);
        if (!ok) {
            Report(std::string("resources/Data/") + lang + ".txt: missing");
            continue;
        }
        Localization::ParseTable(text, tables[lang]);
    }
    // Creates an empty table if English.txt could not be read, so the comparisons below still have
    // something to refer to.
    const auto& english = tables["English"];

    for (auto& [lang, table] : tables) {
        const std::string file = lang + ".txt";
        for (auto& [key, need] : needs)
            if (!table.count(key)) Report(file + ": missing \"" + key + "\" (needed by " + need.why + ")");
        if (lang != "English") {
            for (auto& [key, value] : table)
                if (!english.count(key)) Report(file + ": \"" + key + "\" is not in English.txt");
            // Keys that are also in needs are left out, as the first loop has already reported
            // them.
            for (auto& [key, value] : english)
                if (!table.count(key) && !needs.count(key))
                    Report(file + ": missing \"" + key + "\" (in English.txt)");
        }
        for (auto& [key, value] : table) {
            // As a set, the indices may come in another order or be repeated in a translation
            // without counting as a difference.
            std::set<int> used;
            std::string error;
            if (!Placeholders(value, used, error)) {
                Report(file + ": \"" + key + "\" has " + error);
                continue;
            }
            auto need = needs.find(key);
            // Only the highest index matters: with two values filled in, {1} passes and {2} is
            // reported, since 2 >= 2. A text may use fewer values than it is given.
            if (need != needs.end() && need->second.args != kUnknown && !used.empty() &&
                *used.rbegin() >= need->second.args)
                Report(file + ": \"" + key + "\" uses {" + std::to_string(*used.rbegin()) + "} but " +
                       need->second.why + " fills in " + std::to_string(need->second.args) + " value(s)");
            auto en = english.find(key);
            if (lang != "English" && en != english.end()) {
                std::set<int> enUsed;
                std::string enError;
                // A malformed English text is reported when its own table is checked, so the
                // comparison is skipped here.
                if (Placeholders(en->second, enUsed, enError) && enUsed != used)
                    Report(file + ": \"" + key + "\" has other placeholders than in English.txt");
            }
        }
    }
    if (problems == 0)
        std::cout << "lockeys: " << tables.size() << " languages, " << english.size() << " keys, "
                  << needs.size() << " needed by the game: all present and consistent\n";
    return problems == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    // A build tool that stops on an exception must still say why and fail the build step.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lockeys: %s\n", e.what());
        // An exception ends with the same status as reported problems; only the text on standard
        // error tells them apart.
        return 1;
    }
}

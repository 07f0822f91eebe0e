#include "presentation/Localization.h"

#include <array>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "presentation/Format.h"

namespace {

constexpr std::array<std::string_view, Localization::kLanguageCount> kFileNames = {
    "English",       "JP",        "Korean", "Chinese_Traditional", "Chinese_Simplified",
    "Indonesia_Ind", "German_de", "Spanish"};

// Blanks a translator's editor may leave around a key or value: ASCII ones, and the
// no-break, ideographic and other Unicode spaces (UTF-8 encoded).
constexpr std::string_view kWideBlanks[] = {
    "\u00A0", "\u0085", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

size_t BlankAtFront(std::string_view s) {
    if (s.empty()) return 0;
    if (s[0] == ' ' || s[0] == '\t' || s[0] == '\v' || s[0] == '\f') return 1;
    for (auto b : kWideBlanks)
        if (s.substr(0, b.size()) == b) return b.size();
    return 0;
}

size_t BlankAtBack(std::string_view s) {
    if (s.empty()) return 0;
    char c = s.back();
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') return 1;
    for (auto b : kWideBlanks)
        if (s.size() >= b.size() && s.substr(s.size() - b.size()) == b) return b.size();
    return 0;
}

std::string_view Trim(std::string_view s) {
    while (size_t n = BlankAtFront(s)) s.remove_prefix(n);
    while (size_t n = BlankAtBack(s)) s.remove_suffix(n);
    return s;
}

void AddLine(std::string_view line, Localization::Table& out, size_t& count) {
    if (line.substr(0, 2) == "//") return;
    // Leading '=' make an empty piece, which does not count as a key.
    size_t start = line.find_first_not_of('=');
    if (start == std::string_view::npos) return;  // empty, or only '='
    std::string_view rest = line.substr(start);
    size_t eq = rest.find('=');
    std::string_view key = Trim(rest.substr(0, eq));
    // A key of blanks only could never be looked up (an empty key reads as "").
    if (key.empty()) return;
    std::string value;
    if (eq != std::string_view::npos) {
        std::string_view v = rest.substr(eq);
        size_t s = v.find_first_not_of('=');
        v = s == std::string_view::npos ? std::string_view{} : Trim(v.substr(s));
        value.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == 'n') {
                value += '\n';
                ++i;
            } else {
                value += v[i];
            }
        }
    }
    out.insert_or_assign(std::string(key), std::move(value));
    ++count;
}

}  // namespace

Localization& Localization::Singleton() { return engine::World::Current().Singleton<Localization>(); }

bool LocalizeComponentLinked();  // Localize.cpp

Localization::Localization() {
    (void)LocalizeComponentLinked();
    LoadLanguage();
}

std::string_view Localization::FileNameOf(int langOption) {
    if (langOption < 0 || langOption >= kLanguageCount) return {};
    return kFileNames[static_cast<size_t>(langOption)];
}

std::string Localization::TextLanguageOf(std::string_view fileName) {
    if (fileName == "JP") return "ja";
    if (fileName == "Korean") return "ko";
    if (fileName == "Chinese_Simplified") return "zh-cn";
    if (fileName == "Chinese_Traditional") return "zh-tw";
    return "";
}

int Localization::ProfileLanguage() {
    // The profile writes "lang_Option" to the store the moment it changes, so the
    // store always holds the profile's current choice.
    auto* w = engine::World::CurrentOrNull();
    if (!w || !w->services().prefs) return 0;
    return w->prefs().GetInt("lang_Option").value_or(0);
}

void Localization::LoadLanguage() { LoadLanguage(ProfileLanguage()); }

void Localization::LoadLanguage(int langOption) {
    std::string_view name = FileNameOf(langOption);
    if (name.empty()) {
        // An unknown code keeps the language in force. With none loaded yet (a damaged
        // preference at start-up) English stands in, so the player reads texts, not keys.
        name = fileName.empty() ? kFileNames[0] : std::string_view(fileName);
        engine::Log::Warning("===> Unknown language option " + std::to_string(langOption) + ", using " +
                             std::string(name));
    }
    auto* w = engine::World::CurrentOrNull();
    std::optional<std::string> text;
    if (w) text = w->resources.LoadText("Data/" + std::string(name));
    if (!text && fileName.empty() && name != kFileNames[0] && w) {
        // Nothing loaded yet: English rather than bare keys on every screen.
        engine::Log::Warning("===> String table Data/" + std::string(name) + " is missing; using English");
        name = kFileNames[0];
        text = w->resources.LoadText("Data/" + std::string(name));
    }
    if (!text) {
        engine::Log::Warning("===> String table Data/" + std::string(name) +
                             " is missing; the texts stay as they were");
        triedEmpty_ = name;
        return;
    }
    LoadFromText(name, *text);
    if (languageDic.empty()) triedEmpty_ = name;
}

void Localization::LoadFromText(std::string_view name, std::string_view text) {
    Table fresh;
    ParseTable(text, fresh);
    languageDic = std::move(fresh);
    fileName = name;
    // The renderer draws each of the CJK languages in its own face.
    if (auto* w = engine::World::CurrentOrNull()) w->textLanguage = TextLanguageOf(name);
    // Numbers are written as the language writes them, so a counter and the sentence
    // beside it agree (German "10.000" in both, whatever the system's locale).
    static constexpr std::array<std::string_view, kLanguageCount> kLocales = {
        "en_US", "ja_JP", "ko_KR", "zh_TW", "zh_CN", "id_ID", "de_DE", "es_ES"};
    for (size_t i = 0; i < kFileNames.size(); ++i)
        if (kFileNames[i] == name) Format::SetCulture(Format::Culture::FromLocale(kLocales[i]));
    triedEmpty_.clear();
    ++revision_;
}

size_t Localization::ParseTable(std::string_view text, Table& out) {
    // A byte-order mark some editors write would otherwise stick to the first key.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        AddLine(text.substr(pos, end - pos), out, count);
        pos = end;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return count;
}

std::string Localization::Get(std::string_view key) {
    if (key.empty()) return {};
    if (languageDic.empty() && triedEmpty_.empty()) LoadLanguage();
    auto it = languageDic.find(key);
    return it != languageDic.end() ? it->second : std::string(key);
}

std::string Localization::getString(std::string_view key) {
    if (key.empty()) return {};
    if (!engine::World::CurrentOrNull()) return std::string(key);
    return Singleton().Get(key);
}

std::string Localization::getStringCount(std::string_view key, long long count) {
    if (count == 1 && engine::World::CurrentOrNull()) {
        const std::string one = std::string(key) + "_One";
        if (Singleton().Has(one)) return Singleton().Get(one);
    }
    return getString(key);
}

std::string Localization::getStringFormat(std::string_view key, const std::vector<Format::Arg>& args) {
    std::string text = getString(key);
    if (args.empty()) return text;
    return Format::Composite(text, args);
}

#include "presentation/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Format {

namespace {

// The culture lives in the world so that each test (and each run) starts afresh.
struct CultureHolder {
    // False until the locale has been read or SetCulture has run; it stops a later read from
    // replacing a culture set by hand.
    bool ready = false;
    Culture culture;
};

// Patterns already warned about in this world: a broken text is logged once, not
// every frame it is shown.
struct WarnedPatterns {
    // Keyed by the whole pattern, so a text with two different mistakes is reported for the first
    // one met. WarnOnce stops adding at 256 entries.
    std::set<std::string> seen;
};

// A static object, because CurrentCulture returns a reference that must outlive the call even when
// no world holds a culture.
const Culture& Fallback() {
    static const Culture english;
    return english;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    // The cast to unsigned char is needed: tolower is undefined for the negative values that bytes
    // above 127 have where char is signed.
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string Upper(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// A number as decimal digits: value = 0.digits × 10^exponent (digits without
// leading zeros; empty for zero).
struct Digits {
    // Stays false for zero. Rounding can empty the digits and leave this true, so writers test
    // both before they put a '-'.
    bool negative = false;
    std::string digits;
    // Places the point relative to the digits: "12" with exponent 4 is 1200, with 1 it is 1.2, and
    // with -1 it is 0.012.
    int exponent = 0;
};

// Fifteen significant digits, as a double is written for display; more would show
// the binary noise (0.1 + 0.2 = 0.30000000000000004).
Digits FromDouble(double v) {
    Digits d;
    // NaN and the infinities give empty digits just as zero does, so N, D, F and custom patterns
    // write them as zero; only Plain names them.
    if (!std::isfinite(v) || v == 0) return d;
    d.negative = v < 0;
    char buf[64];
    // One digit before the point and fourteen after make the fifteen. 1234.5 becomes
    // "1.23450000000000e+03", which ends as digits "12345" and exponent 4.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf = "d.dddddddddddddde±xx"
    std::string mant;
    const char* p = buf;
    // Collects digits only, which drops the point, and stops at the 'e' so that the exponent's
    // digits stay out.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mant += *p;
    int e = std::atoi(p + 1);
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    d.digits = mant;
    // The printed form has one digit before its point and Digits has none, hence one more.
    d.exponent = e + 1;
    return d;
}

// Works on the integer itself and not through a double, so values beyond fifteen digits keep every
// digit.
Digits FromInt(int64_t v) {
    Digits d;
    if (v == 0) return d;
    d.negative = v < 0;
    // Through unsigned so that the smallest value has a magnitude too.
    uint64_t m = d.negative ? (~static_cast<uint64_t>(v) + 1) : static_cast<uint64_t>(v);
    d.digits = std::to_string(m);
    // Taken before the trailing zeros go, since they still count towards the magnitude: 1200 has
    // exponent 4 and then keeps only "12".
    d.exponent = static_cast<int>(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds to `decimals` digits after the point, half away from zero, as the
// game's money displays always have.
void RoundTo(Digits& d, int decimals) {
    // Counts from the first significant digit: 9.96 is "996" with exponent 1, so one decimal keeps
    // 2 digits. The result is zero or negative for small values.
    int keep = d.exponent + decimals;  // digits that stay
    if (static_cast<int>(d.digits.size()) <= keep) return;
    // The first digit lies beyond the place that decides the rounding, as with 0.05 at no
    // decimals, so the result is zero. A keep of exactly 0 goes on, because 0.5 must still round
    // up to 1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        // Carries leftwards through the nines: "99" from 9.96 becomes "00" and the loop runs off
        // the front.
        for (; i >= 0; --i) {
            if (d.digits[i] == '9') {
                d.digits[i] = '0';
            } else {
                ++d.digits[i];
                break;
            }
        }
        // The carry left the number, or no digit was kept. A new leading 1 raises the magnitude:
        // 9.96 ends as "1" with exponent 2, which is 10, and 0.5 as "1" with exponent 1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

// The integer and fraction digit strings of a rounded number.
void Split(const Digits& d, std::string& integer, std::string& fraction) {
    // Zero leaves both strings empty, and a value below one leaves the integer empty. Callers add
    // the '0' themselves, as "#,###" must be able to write nothing.
    integer.clear();
    fraction.clear();
    if (d.digits.empty()) return;
    if (d.exponent <= 0) {
        // Puts back the zeros between the point and the first digit: "5" with exponent -2 gives
        // the fraction "005".
        fraction.assign(static_cast<size_t>(-d.exponent), '0');
        fraction += d.digits;
        return;
    }
    const size_t n = d.digits.size();
    const size_t e = static_cast<size_t>(d.exponent);
    if (n <= e) {
        // Restores the zeros trimmed from a whole number: "12" with exponent 4 gives "1200".
        integer = d.digits + std::string(e - n, '0');
    } else {
        integer = d.digits.substr(0, e);
        fraction = d.digits.substr(e);
    }
}

std::string Group(const std::string& integer, const std::string& sep) {
    std::string out;
    const size_t n = integer.size();
    for (size_t i = 0; i < n; ++i) {
        // Counts the digits still to come, so groups are formed from the right: in "1234567" a
        // separator goes in with 6 and with 3 left. The test on i keeps one from leading "123456".
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += integer[i];
    }
    return out;
}

// Text arguments do not reach this point, because Value returns them before it looks at a format.
Digits ToDigits(const Arg& v) { return v.kind == Arg::Kind::Int ? FromInt(v.i) : FromDouble(v.d); }

// Standard formats: a letter and an optional precision.
bool Standard(const Arg& v, std::string_view f, const Culture& c, std::string& out) {
    // False means "not a standard format" and leaves `out` untouched, so that Value can try the
    // other routes.
    if (f.empty() || !std::isalpha(static_cast<unsigned char>(f[0]))) return false;
    // -1 marks a format without a precision, which D and N or F treat differently.
    int prec = -1;
    if (f.size() > 1) {
        int p = 0;
        auto [ptr, ec] = std::from_chars(f.data() + 1, f.data() + f.size(), p);
        // The whole tail must be a number, so "N2x" is declined instead of being read as "N2".
        if (ec != std::errc() || ptr != f.data() + f.size() || p > 99) return false;
        prec = p;
    }
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
    Digits d = ToDigits(v);
    std::string integer, fraction;
    switch (kind) {
        case 'D': {
            // Whole numbers only; a real number is rounded first.
            RoundTo(d, 0);
            // The precision is a least count of digits and leaves the sign out: 7 in "D2" is "07"
            // and -5 is "-05".
            Split(d, integer, fraction);
            if (integer.empty()) integer.push_back('0');
            if (prec > 0 && static_cast<int>(integer.size()) < prec)
                integer.insert(0, prec - integer.size(), '0');
            out.clear();
            if (d.negative && !d.digits.empty()) out.push_back('-');
            out += integer;
            return true;
        }
        case 'N':
        case 'F': {
            // A bare "N" or "F" writes two decimals.
            if (prec < 0) prec = 2;
            RoundTo(d, prec);
            Split(d, integer, fraction);
            if (integer.empty()) integer.push_back('0');
            // Only ever lengthens, since RoundTo has left at most `prec` decimals: 1234.5 in "N2"
            // gets "50".
            fraction.resize(static_cast<size_t>(prec), '0');
            out.clear();
            // The digits are checked after rounding, so -0.4 in "N0" reads "0" and not "-0".
            if (d.negative && !d.digits.empty()) out.push_back('-');
            out += kind == 'N' ? Group(integer, c.group) : integer;
            if (prec > 0) out += c.decimal + fraction;
            return true;
        }
        default:
            return false;
    }
}

// Custom patterns: '0' a digit always written, '#' a digit written when
// significant, ',' between digit places groups the thousands, '.' the decimal
// point; anything else before or after the digit places is written as it stands.
std::string Custom(const Arg& v, std::string_view f, const Culture& c, bool invariantPoint) {
    // The first and last digit places bound the body: "x#,##0.0 pts" splits into "x", "#,##0.0"
    // and " pts".
    size_t first = f.find_first_of("0#");
    if (first == std::string_view::npos) return std::string(f);
    size_t last = f.find_last_of("0#");
    std::string_view prefix = f.substr(0, first);
    std::string_view body = f.substr(first, last - first + 1);
    std::string_view suffix = f.substr(last + 1);
    // A point right after the last digit place ("0.") belongs to the body too.
    size_t point = body.find('.');
    if (point == std::string_view::npos && !suffix.empty() && suffix[0] == '.') {
        // Leaves the fraction part empty and takes the point out of the suffix, so "0." writes 5
        // as "5" without a dangling point.
        point = body.size();
        suffix.remove_prefix(1);
    }
    std::string_view intPart = point == std::string_view::npos ? body : body.substr(0, point);
    std::string_view fracPart =
        point == std::string_view::npos || point >= body.size() ? std::string_view{} : body.substr(point + 1);

    // One comma anywhere among the integer places turns grouping on; its position does not matter,
    // and groups are always of three.
    const bool grouping = intPart.find(',') != std::string_view::npos;
    // Each place from the first '0' onwards is always written, even a '#': "#,##0" needs 1 digit,
    // "0,000" needs 4, and "#,###" needs none, so zero comes out empty.
    int minInt = 0;
    if (size_t z = intPart.find('0'); z != std::string_view::npos)
        minInt = static_cast<int>(std::count_if(intPart.begin() + static_cast<long>(z), intPart.end(),
                                                [](char ch) { return ch == '0' || ch == '#'; }));
    // Both kinds of place allow a decimal, so this is where the value is rounded.
    int maxFrac = static_cast<int>(
        std::count_if(fracPart.begin(), fracPart.end(), [](char ch) { return ch == '0' || ch == '#'; }));
    int minFrac = 0;
    // The last '0' decides how many decimals are compulsory: "0.0#" has at most 2 and at least 1,
    // while "0.#0" always has 2.
    for (int i = 0, k = 0; i < static_cast<int>(fracPart.size()); ++i) {
        if (fracPart[i] == '0' || fracPart[i] == '#') ++k;
        if (fracPart[i] == '0') minFrac = k;
    }

    Digits d = ToDigits(v);
    RoundTo(d, maxFrac);
    std::string integer, fraction;
    Split(d, integer, fraction);
    // Padding comes before grouping so that the added zeros are grouped too: 7 in "0,000" becomes
    // "0007" and then "0,007".
    if (static_cast<int>(integer.size()) < minInt) integer.insert(0, minInt - integer.size(), '0');
    if (static_cast<int>(fraction.size()) < minFrac) fraction.resize(static_cast<size_t>(minFrac), '0');

    std::string out;
    // The sign goes in front of the prefix: -5 in "x0" reads "-x5".
    if (d.negative && !d.digits.empty()) out += '-';
    out += prefix;
    out += grouping ? Group(integer, c.group) : integer;
    // The point appears only with decimals behind it: in "###.#" 3.25 reads "3.3" and 3 reads "3".
    if (!fraction.empty()) out += (invariantPoint ? "." : c.decimal) + fraction;
    out += suffix;
    return out;
}

// Writes no thousands separators; from the culture it takes only the decimal sign.
std::string Plain(const Arg& v, const Culture& c) {
    switch (v.kind) {
        case Arg::Kind::Text:
            return v.s;
        case Arg::Kind::Int:
            return std::to_string(v.i);
        case Arg::Kind::Real: {
            if (std::isnan(v.d)) return "NaN";
            if (std::isinf(v.d)) return v.d < 0 ? "-∞" : "∞";
            // Fifteen significant digits: a bonus factor of 1.5 + 0.1 reads "1.6", not
            // the "1.6000000000000001" that the shortest exact form would show.
            char buf[64];
            // Very large or small values switch to exponent form, for example 1e15 as "1e+15".
            std::snprintf(buf, sizeof buf, "%.15g", v.d);
            std::string s(buf);
            if (c.decimal != ".")
                if (auto p = s.find('.'); p != std::string::npos) s.replace(p, 1, c.decimal);
            return s;
        }
    }
    return {};
}

void WarnOnce(std::string_view pattern, std::string_view why) {
    std::string key(pattern);
    auto* w = engine::World::CurrentOrNull();
    // Without a world there is nowhere to remember the pattern, so each call logs.
    if (!w) {
        engine::Log::Warning("Text \"" + key + "\" " + std::string(why));
        return;
    }
    auto& seen = w->slots.Own<WarnedPatterns>().seen;
    // The size test bounds both memory and log: once 256 patterns are stored, further ones are
    // silent.
    if (seen.size() < 256 && seen.insert(key).second)
        engine::Log::Warning("Text \"" + key + "\" " + std::string(why));
}

}  // namespace

Culture Culture::FromLocale(std::string_view locale) {
    // "de_DE.UTF-8@euro" -> language "de", region "DE".
    std::string_view s = locale;
    // The encoding and modifier go first, so that their own characters, such as the '-' in
    // "UTF-8", are not taken for the region's separator.
    if (auto p = s.find_first_of(".@"); p != std::string_view::npos) s = s.substr(0, p);
    if (auto p = s.find(':'); p != std::string_view::npos) s = s.substr(0, p);  // LANGUAGE lists
    std::string_view lang = s, region;
    if (auto p = s.find_first_of("_-"); p != std::string_view::npos) {
        lang = s.substr(0, p);
        region = s.substr(p + 1);
    }
    std::string l = Lower(lang), r = Upper(region);
    // An empty name ends here as well, which is how a missing locale becomes English.
    if (l.empty() || l == "c" || l == "posix") return Culture{};  // the invariant culture writes like English
    // The separators are picked as plain pointers and the strings built once at the
    // end (assigning literals to the members trips a false GCC 12 warning at -O3).
    const char* group = ",";
    const char* decimal = ".";
    static const std::set<std::string> dotGroup = {"de", "es", "id", "it", "nl", "pt", "tr",
                                                   "da", "el", "ro", "hr", "sl", "sr", "vi"};
    static const std::set<std::string> spaceGroup = {"fr", "ru", "pl", "cs", "sk", "sv", "nb", "no",
                                                     "fi", "uk", "hu", "bg", "lt", "lv", "et"};
    if (dotGroup.count(l)) {
        group = ".";
        decimal = ",";
        // Spanish of the Americas and Swiss German write the other way round.
        if (l == "es" && (r == "MX" || r == "US" || r == "419")) {
            group = ",";
            decimal = ".";
        }
    } else if (spaceGroup.count(l)) {
        // A no-break space keeps a number on one line. It takes two bytes in UTF-8, so a separator
        // must be a string and not a char.
        group = "\u00A0";
        decimal = ",";
    }
    // Runs after the sets because "de" has already been given '.' and ',' there. Only German is
    // tested, so "fr_CH" keeps the French separators.
    if (l == "de" && (r == "CH" || r == "LI")) {
        group = "\u2019";
        decimal = ".";
    }
    // "de_DE.UTF-8" is named "de-DE", and a locale without a region just "ja".
    return Culture{r.empty() ? l : l + "-" + r, std::string(group), std::string(decimal)};
}

const Culture& CurrentCulture() {
    auto* w = engine::World::CurrentOrNull();
    if (!w) return Fallback();
    auto& h = w->Singleton<CultureHolder>();
    // The locale is read once per world. The reference returned points into the world's holder, so
    // a later SetCulture shows through it.
    if (!h.ready) {
        h.culture =
            Culture::FromLocale(w->services().platform ? w->platform().SystemLocale() : std::string());
        h.ready = true;
    }
    return h.culture;
}

void SetCulture(Culture c) {
    if (auto* w = engine::World::CurrentOrNull()) {
        auto& h = w->Singleton<CultureHolder>();
        h.culture = std::move(c);
        // Without this the next CurrentCulture would read the system locale over the new value.
        h.ready = true;
    }
    // With no world there is nothing to change: numbers are then written in English.
}

std::string Value(const Arg& v, std::string_view format) {
    const Culture& c = CurrentCulture();
    // Text comes first, so a number format on a text argument has no effect.
    if (v.kind == Arg::Kind::Text) return v.s;
    if (format.empty()) return Plain(v, c);
    std::string out;
    // Tried before Custom because "N0" and "D2" may hold a '0' that would otherwise be read as a
    // digit place.
    if (Standard(v, format, c, out)) return out;
    if (format.find_first_of("0#") != std::string_view::npos) return Custom(v, format, c, false);
    // A format nobody understands, such as "Q", still shows the number.
    return Plain(v, c);
}

std::string ThousandsOrZero(double v) { return v == 0 ? std::string("0") : Value(Arg(v), "#,###"); }

std::string Clock(int64_t seconds) {
    // The shift's clock is written every frame: digits by hand, not through printf.
    const long long s = std::max<long long>(0, seconds);
    std::string out = std::to_string(s >= 3600 ? s / 3600 : s / 60);
    auto two = [&out](long long v) {
        out += ':';
        out += static_cast<char>('0' + v / 10);
        out += static_cast<char>('0' + v % 10);
    };
    if (s >= 3600) two(s / 60 % 60);
    two(s % 60);
    return out;
}

std::string ShiftClock(double seconds) {
    if (!(seconds > 0)) return Clock(0);
    return Clock(static_cast<int64_t>(std::ceil(std::min(seconds, 1e12) - 1e-6)));
}

std::string Composite(std::string_view pattern, const std::vector<Arg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    const size_t n = pattern.size();
    while (i < n) {
        char ch = pattern[i];
        if (ch == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') ++i;
            out += '}';
            ++i;
            continue;
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A format item: {index[,alignment][:format]}
        size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            WarnOnce(pattern, "has a '{' that does not close");
            out.append(pattern.substr(i));
            break;
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        std::string_view fmt;
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            fmt = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int align = 0;
        bool alignOk = true;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            std::string_view a = item.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
            auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), align);
            alignOk = ec == std::errc() && p == a.data() + a.size() && align > -1000 && align < 1000;
            item = item.substr(0, comma);
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        size_t index = 0;
        auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
        if (item.empty() || ec != std::errc() || p != item.data() + item.size() || !alignOk ||
            index >= args.size()) {
            WarnOnce(pattern, index >= args.size() && ec == std::errc() && alignOk && !item.empty()
                                  ? "asks for more values than the game gives"
                                  : "has a malformed placeholder");
            out.append(pattern.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        // A whole number a text writes plainly is an amount a player reads: grouped as
        // every counter is ("4,000 coins", German "4.000 Münzen").
        const bool plainInt = fmt.empty() && args[index].kind == Arg::Kind::Int;
        std::string text = plainInt ? Value(args[index], "N0") : Value(args[index], fmt);
        // Alignment pads by characters as a player sees them, not by bytes.
        size_t width = 0;
        for (unsigned char b : text)
            if ((b & 0xC0) != 0x80) ++width;
        size_t want = static_cast<size_t>(align < 0 ? -align : align);
        if (width < want) {
            std::string pad(want - width, ' ');
            text = align < 0 ? text + pad : pad + text;
        }
        out += text;
        i = close + 1;
    }
    return out;
}

}  // namespace Format

#pragma once
// Number and text formats the screens use: thousands separators ("N0", "#,###"),
// zero-padded counters ("00", "D2"…), the shift clock ("00.00") and the heart
// count ("###.#"), and composite texts with "{0}", "{1:#,###}"… placeholders.
//
// The separators follow the player's culture, taken from the system locale the
// first time a number is written in a world ("de_DE.UTF-8" writes 1.234.567).
// Tests set the culture by hand with SetCulture.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Format {

// One argument of a composite text: a whole number, a real number or a text.
struct Arg {
    enum class Kind { Int, Real, Text };
    Kind kind = Kind::Text;
    int64_t i = 0;
    double d = 0;
    std::string s;

    Arg(int v) : kind(Kind::Int), i(v) {}
    Arg(long v) : kind(Kind::Int), i(v) {}
    Arg(long long v) : kind(Kind::Int), i(v) {}
    Arg(unsigned v) : kind(Kind::Int), i(v) {}
    Arg(unsigned long v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}
    Arg(unsigned long long v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}
    Arg(float v) : kind(Kind::Real), d(v) {}
    Arg(double v) : kind(Kind::Real), d(v) {}
    Arg(const char* v) : kind(Kind::Text), s(v ? v : "") {}
    Arg(std::string v) : kind(Kind::Text), s(std::move(v)) {}
    Arg(std::string_view v) : kind(Kind::Text), s(v) {}
};

struct Culture {
    std::string name = "en-US";  // language-REGION, as a culture is named
    std::string group = ",";     // thousands separator
    std::string decimal = ".";   // decimal separator

    // From a locale name as the environment writes it: "de_DE.UTF-8", "ja", "zh_TW", "C".
    static Culture FromLocale(std::string_view locale);
};

// The culture of the current world (from its platform's system locale), or English
// when no world runs.
const Culture& CurrentCulture();
// Replaces the current world's culture (tests, or a player's choice); without a
// world it changes nothing.
void SetCulture(Culture c);

// One value in one format: standard formats "N<n>", "D<n>", "F<n>" and custom
// patterns of '0', '#', ',' and '.' ("#,###", "00", "00.00", "###.#"). An empty
// format writes the value plainly. A text argument is written as it is.
std::string Value(const Arg& v, std::string_view format);

// Composite formatting: "{index[,alignment][:format]}" items filled from `args` (a
// whole number without a format is written with the culture's thousands separators),
// "{{" and "}}" for braces. An item whose index has no argument, or a brace that
// does not close, is kept as written (and logged once) so a damaged string table
// shows a visible mistake instead of stopping the game.
std::string Composite(std::string_view pattern, const std::vector<Arg>& args);

// The shorthands the screens use.
inline std::string N0(double v) { return Value(Arg(v), "N0"); }
inline std::string N0(int64_t v) { return Value(Arg(static_cast<long long>(v)), "N0"); }
inline std::string N0(int v) { return Value(Arg(v), "N0"); }
// "{0:#,###}", but "0" for 0: a player reads an empty place as a missing number.
std::string ThousandsOrZero(double v);
inline std::string Thousands(double v) { return ThousandsOrZero(v); }
inline std::string Thousands(int64_t v) { return ThousandsOrZero(static_cast<double>(v)); }
inline std::string Thousands(int v) { return ThousandsOrZero(v); }
// A span of time as every clock of the game writes it: minutes and seconds "m:ss"
// (4:05), from an hour on "h:mm:ss" (1:02:03); below zero counts as 0:00.
std::string Clock(int64_t seconds);
// The shift clock: the seconds left, rounded up so it reads 0:00 only at the end.
std::string ShiftClock(double seconds);

}  // namespace Format

// Fuzzes the string-table parser and the composite formatting of what it reads: a
// table file is outside text (a player or a mod can edit it), so no input may crash
// the game or hang it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/Format.h"
#include "presentation/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Localization::Table table;
    Localization::ParseTable(text, table);
    const std::vector<Format::Arg> args = {1234567, -0.5, "text"};
    for (const auto& [key, value] : table) {
        if (key.empty()) __builtin_trap();  // an empty key can never be looked up
        (void)Format::Composite(value, args);
        (void)Format::Composite(value, {});
    }
    // The raw bytes as a pattern too, and as a number format.
    (void)Format::Composite(text, args);
    if (size < 64) (void)Format::Value(Format::Arg(-1234.5678), text);
    return 0;
}

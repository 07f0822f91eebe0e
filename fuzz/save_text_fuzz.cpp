// The stored save text comes from the player's disk: any bytes must decode to a
// record or a refusal, never a crash, and a record read cleanly must write back to
// a text that reads the same. The first byte picks the layer: the whole stored form
// (Base64, AES) or the JSON inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BuildConfig.h"
#include "profile/Chef_Save_Item.h"
#include "profile/Cryptolect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    Info::Chef_Save_Item record;
    const auto d = (data[0] & 1) ? record.FromJson(input) : record.FromStoredText(input);
    if (d.clean) {
        Info::Chef_Save_Item again;
        if (!again.FromStoredText(record.ToStoredText()).clean || !(again == record)) std::abort();
    }
    return 0;
}

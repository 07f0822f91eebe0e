// Table files ship with the game but live on the player's disk, where any bytes may
// end up in them. Whatever the bytes, reading must give rows or no rows, never a
// crash; a table file we made ourselves must read back to exactly its text. The
// first byte picks the path: the file as it is, the text as plain CSV rows through
// every reader and table loader, or the text sealed as a proper table file first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/CSVReader.h"
#include "data/GameplayTables.h"
#include "data/ProgressionTables.h"
#include "data/Security.h"
#include "data/TableSchema.h"
#include "data/Validation.h"

namespace {

void ReadEveryWay(const std::string& text) {
    auto reader = Data::CSVReader::LoadFromString(text);
    for (int k = 0; k < reader.Count(); ++k) {
        auto* row = reader.GetRow(k);
        if (row->cell.empty()) std::abort();
        const int n = static_cast<int>(row->cell.size());
        for (int i = -1; i <= n; ++i) {
            row->IntValue(i);
            row->FloatValue(i);
            row->StringValue(i);
            row->BoolValue(i);
            row->IntArrayValue(i);
            row->Offset(i - n / 2);
            if (row->offset < 0 || row->offset >= n) std::abort();
        }
    }
    std::vector<std::string> problems;
    Data::ValidateMeat(Data::NewMeatData(reader), problems);
    Data::CustomerData customers(reader, static_cast<int>(text.size()) - 100);
    Data::ValidateCustomers(customers, problems);
    Data::ValidateUpgrades(Data::CoinRubyUpItem(reader), problems);
    Data::ValidateMissionItems(Data::Mission_Item_Data(reader), &customers, problems);
    Data::ValidateBuffs(Data::AD_Buff_Data(reader), problems);
    Data::ValidateQuests(Data::QuestData(reader), problems);
    Data::ValidateTemple(Data::Temple_Data(reader), problems);
    for (const auto& spec : Data::AllTableSpecs()) Data::CheckSource(spec, text, "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            ReadEveryWay(Data::Security::Verify(input));
            break;
        case 1:
            ReadEveryWay(input);
            break;
        default: {
            const std::string file = Data::Security::MakeTableFile(input);
            // Our own file must survive: a digest-valid text comes back unchanged.
            if (input.size() > 0 && Data::Security::Verify(file) != input) std::abort();
            ReadEveryWay(Data::Security::Verify(file));
        }
    }
    return 0;
}

// Table files ship with the game but live on the player's disk, where any bytes may
// end up in them. Whatever the bytes, reading must give rows or no rows, never a
// crash; a table we packed and sealed ourselves must read back to exactly its
// cells. The first byte picks the path: the file as it is, the bytes as checked
// content (packed records or plain text) through every loader, the bytes as a
// bundle, or the bytes as a CSV source packed and sealed first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/CSVReader.h"
#include "data/GameplayTables.h"
#include "data/PackedTable.h"
#include "data/ProgressionTables.h"
#include "data/Security.h"
#include "data/Table.h"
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
    using namespace Data;
    std::vector<std::string> problems;
    ValidateMeat(NewMeatData(RowsFromContent<NewMeatData::Data>(NewMeatData::Spec(), text)), problems);
    CustomerData customers(RowsFromContent<CustomerData::Data>(CustomerData::Spec(), text),
                           static_cast<int>(text.size()) - 100);
    ValidateCustomers(customers, problems);
    ValidateUpgrades(CoinRubyUpItem(RowsFromContent<CoinRubyUpItem::Data>(CoinRubyUpItem::Spec(), text)),
                     problems);
    ValidateMissionItems(
        Mission_Item_Data(RowsFromContent<Mission_Item_Data::Data>(Mission_Item_Data::Spec(), text)),
        &customers, problems);
    ValidateBuffs(AD_Buff_Data(RowsFromContent<AD_Buff_Data::Data>(AD_Buff_Data::Spec(), text)), problems);
    ValidateQuests(QuestData(RowsFromContent<QuestData::Data>(QuestData::Spec(), text)), problems);
    ValidateTemple(Temple_Data(RowsFromContent<Temple_Data::Data>(Temple_Data::Spec(), text)), problems);
    ValidatePassTrack("fuzz", RowsFromContent<Pass_Data>(Pass_Data::DailySpec(), text), problems);
    for (const auto& spec : AllTableSpecs()) {
        CheckSource(spec, text, "fuzz");
        PackedToSource(spec, text);
    }
}

// A source that fits its schema packs, and the packed records hold exactly its cells.
void PackRoundTrip(const Data::TableSpec& spec, const std::string& source) {
    const auto t = Data::ReadSource(spec, source, "fuzz");
    if (!t.problems.empty()) return;
    const std::string sealed = Data::Security::MakeTableFile(Data::PackTable(spec, t.rows, t.values));
    const std::string packed = Data::Security::Verify(sealed);
    const auto rows = Data::UnpackRawRows(spec, packed);
    if (!rows || rows->count != t.rows) std::abort();
    for (int r = 0; r < rows->count; ++r)
        for (size_t c = 0; c < spec.columns.size(); ++c) {
            std::uint32_t want = t.values[size_t(r) * spec.columns.size() + c];
            // A float that is not finite cannot come from a source; if it did, it reads 0.
            if (Data::GetCell(rows->row(r), spec.columns[c]) != want) std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            ReadEveryWay(Data::Security::Verify(input));
            break;
        case 1:
            ReadEveryWay(input);
            break;
        case 2: {
            Data::TableCipher gate("0123456789abcdef0123456789abcdef");
            for (const auto& e : Data::SplitBundle(input))
                if (auto content = gate.Open(e.sealed)) ReadEveryWay(std::string(*content));
            break;
        }
        default: {
            const auto& specs = Data::AllTableSpecs();
            PackRoundTrip(specs[(data[0] / 4) % specs.size()], input);
            const std::string file = Data::Security::MakeTableFile(input);
            // Our own file must survive: a digest-valid text comes back unchanged.
            if (input.size() > 0 && Data::Security::Verify(file) != input) std::abort();
        }
    }
    return 0;
}

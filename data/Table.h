#pragma once
// What every table shares: where its sealed file is found, how its rows are filled
// through its schema, and the row list with first-match lookups.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/CSVReader.h"
#include "data/Security.h"
#include "data/TableSchema.h"
#include "platform/engine/World.h"

namespace Data {

// The table files of the current world. When the resources hold the bundle
// ("Data/Encrypt/Tables", see PackedTable.h) it is read once and every table comes
// from it; without one, each table is its own file "Data/Encrypt/<name>". Either
// way each table passes the digest and cipher check on its own.
class TableFiles {
public:
    static TableFiles& Current();
    TableFiles();

    // The checked content of table `name` (packed records or plain table text), or
    // none when it is missing (logged "Load fail : <path>") or damaged. The view
    // lives until the next Read.
    std::optional<std::string_view> Read(std::string_view name);
    // Drops what was read, so the next Read goes to the files again.
    void Forget();

private:
    bool probed_ = false;
    bool bundled_ = false;
    std::unique_ptr<char[]> bundle_;  // the bundle file's bytes, kept for later reads
    size_t bundleCap_ = 0, bundleSize_ = 0;
    std::vector<std::pair<std::string_view, std::string_view>> entries_;
    TableCipher gate_;
};

using GrowRowList = void* (*)(void* list, int rows);
// Rows from checked content: packed records by column name, or a plain table text
// read cell by cell in the schema's column order. Malformed packed content gives
// no rows (logged).
void FillRows(const TableSpec& spec, std::string_view content, GrowRowList grow, void* list);
// Rows of a plain table text, cell by cell in the schema's column order; a short
// row repeats its last cell for the columns it lacks.
void FillRowsFromText(const TableSpec& spec, CSVReader& reader, GrowRowList grow, void* list);

template <class Row>
void* GrowList(void* list, int n) {
    auto& v = *static_cast<std::vector<Row>*>(list);
    v.resize(static_cast<size_t>(n));
    return v.data();
}

template <class Row>
std::vector<Row> RowsFromText(const TableSpec& spec, CSVReader reader) {
    std::vector<Row> rows;
    FillRowsFromText(spec, reader, &GrowList<Row>, &rows);
    return rows;
}

template <class Row>
std::vector<Row> RowsFromContent(const TableSpec& spec, std::string_view content) {
    std::vector<Row> rows;
    FillRows(spec, content, &GrowList<Row>, &rows);
    return rows;
}

// The rows of the table `spec.file` of the current world; none when it is missing
// or damaged.
template <class Row>
std::vector<Row> ReadRows(const TableSpec& spec) {
    auto content = TableFiles::Current().Read(spec.file);
    if (!content) return {};
    return RowsFromContent<Row>(spec, *content);
}

// The shape of the row-list tables: one shared object per world, made on first
// use; lookups answer the first matching row in file order, or null.
template <class Self, class Row>
class Table {
public:
    using Data = Row;

    static Self& Singleton() { return engine::World::Current().Singleton<Self>(); }
    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<Row>& GetList() const { return list_; }

protected:
    Table() = default;
    explicit Table(std::vector<Row> rows) : list_(std::move(rows)) {}

    template <class Pred>
    const Row* First(Pred pred) const {
        for (const Row& r : list_)
            if (pred(r)) return &r;
        return nullptr;
    }

    std::vector<Row> list_;
};

// The upgrade and mission-item tables: rows keyed by item type and level, each
// with a price and an effect value.
template <class Self, class Row>
class ItemTable : public Table<Self, Row> {
public:
    const Row* GetData(int type, int level) const {
        return this->First([&](const Row& d) { return d.item_Type == type && d.item_Level == level; });
    }
    // The row's item_Upcost / item_Stat1, or -1 when there is no row.
    int GetCost(int type, int level) const {
        const Row* d = GetData(type, level);
        return d ? d->item_Upcost : -1;
    }
    int GetCount(int type, int level) const {
        const Row* d = GetData(type, level);
        return d ? d->item_Stat1 : -1;
    }

protected:
    ItemTable() = default;
    explicit ItemTable(std::vector<Row> rows) : Table<Self, Row>(std::move(rows)) {}
};

}  // namespace Data

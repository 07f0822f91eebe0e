#include "data/Table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "BuildConfig.h"
#include "data/PackedTable.h"
#include "platform/engine/Log.h"

namespace Data {
namespace {

const std::string kFolder = "Data/Encrypt/";

// Finds and reads a file of the resources in one go: the first root holding a
// regular file for `path` (as it stands or with ".bytes", the order the resources
// use) is opened once and read by its size, so a lookup walks the path once.
// Storage is kept from the last read and never cleared. The file is opened
// without blocking, so a pipe or device in its place is skipped, not waited on.
enum class Found { Yes, No, Unreadable };
Found ReadResource(const engine::Resources& res, const std::string& path, std::unique_ptr<char[]>& buf,
                   size_t& cap, size_t& size) {
    size = 0;
    for (const auto& root : res.roots())
        for (const char* ext : {"", ".bytes"}) {
            const std::string file = root + "/" + path + ext;
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0) continue;
            struct stat st;
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(fd);
                continue;
            }
            const size_t want = static_cast<size_t>(st.st_size);
            if (cap < want + 1) {
                buf.reset(new char[want + 1]);
                cap = want + 1;
            }
            bool ok = true;
            while (size < want) {
                const ssize_t n = ::read(fd, buf.get() + size, want - size);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ok = n == 0;  // shorter than it was: take what is there
                    break;
                }
                size += static_cast<size_t>(n);
            }
            ::close(fd);
            return ok ? Found::Yes : Found::Unreadable;
        }
    return Found::No;
}

}  // namespace

TableFiles& TableFiles::Current() { return engine::World::Current().Singleton<TableFiles>(); }
TableFiles::TableFiles() : gate_(build::kTableKey) {}

void TableFiles::Forget() {
    probed_ = bundled_ = false;
    bundleSize_ = 0;
    entries_.clear();
}

std::optional<std::string_view> TableFiles::Read(std::string_view name) {
    auto& res = engine::World::Current().resources;
    if (!probed_) {
        probed_ = true;
        const Found found =
            ReadResource(res, kFolder + std::string(kBundleFile), bundle_, bundleCap_, bundleSize_);
        if (found != Found::No) {
            bundled_ = true;
            if (found == Found::Unreadable) {
                engine::Log::Error("Load fail : " + kFolder + std::string(kBundleFile) + " cannot be read");
                bundleSize_ = 0;
            }
            for (const auto& e : SplitBundle({bundle_.get(), bundleSize_}))
                entries_.emplace_back(e.name, e.sealed);
        }
    }
    if (bundled_) {
        for (const auto& [n, sealed] : entries_)
            if (n == name) {
                auto content = gate_.Open(sealed);
                if (!content)
                    engine::Log::Error("Load fail : " + std::string(name) + " in " + kFolder +
                                       std::string(kBundleFile) + " is damaged");
                return content;
            }
        engine::Log::Error("Load fail : " + kFolder + std::string(kBundleFile) + " holds no " +
                           std::string(name));
        return std::nullopt;
    }
    const std::string path = kFolder + std::string(name);
    std::unique_ptr<char[]> bytes;
    size_t cap = 0, size = 0;
    if (ReadResource(res, path, bytes, cap, size) != Found::Yes) {
        engine::Log::Error("Load fail : " + path);
        return std::nullopt;
    }
    return gate_.Open({bytes.get(), size});
}

void FillRowsFromText(const TableSpec& spec, CSVReader& reader, GrowRowList grow, void* list) {
    char* out = static_cast<char*>(grow(list, reader.Count()));
    for (int k = 0; k < reader.Count(); ++k) {
        auto* cells = reader.GetRow(k);
        char* row = out + size_t(k) * spec.rowSize;
        for (const ColumnSpec& c : spec.columns) {
            std::uint32_t bits;
            if (c.kind == ColumnKind::Int) {
                const int v = cells->IntValue();
                std::memcpy(&bits, &v, 4);
            } else {
                const float v = cells->FloatValue();
                std::memcpy(&bits, &v, 4);
            }
            PutCell(row, c, bits);
        }
    }
}

void FillRows(const TableSpec& spec, std::string_view content, GrowRowList grow, void* list) {
    if (!IsPacked(content)) {
        // A plain table text, as a table file of the older form holds.
        auto reader = CSVReader::LoadFromString(content);
        FillRowsFromText(spec, reader, grow, list);
        return;
    }
    std::string why;
    if (!UnpackRows(spec, content, grow, list, &why))
        engine::Log::Error(std::string("Load fail : table ") + spec.file + " " + why);
}

}  // namespace Data

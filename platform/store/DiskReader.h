#pragma once
// A read-only second look at a preference store file: what is really on disk, not the
// running store's copy in memory. The soak bot and the crash tests compare the two.
#include <memory>
#include <optional>
#include <string>

namespace store {

class DiskReader {
public:
    // `file` is the database (e.g. <data folder>/prefs.sqlite3); it is opened on first use.
    explicit DiskReader(std::string file);
    ~DiskReader();
    DiskReader(const DiskReader&) = delete;
    DiskReader& operator=(const DiskReader&) = delete;

    // The stored text under `key`; nullopt when there is none, or with `error` set
    // when the file cannot be read.
    std::optional<std::string> Text(const std::string& key, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace store

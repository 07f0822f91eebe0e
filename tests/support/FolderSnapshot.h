#pragma once
// Every entry below a folder with what it is, so a test can tell that nothing in it
// changed: a file's bytes, a link's target, or the kind of anything else. Header-only,
// so the low layers' tests can have it too.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

namespace zt {

inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const auto st = it->symlink_status();
        const std::string name = it->path().lexically_relative(dir).string();
        if (fs::is_symlink(st)) {
            out[name] = "link -> " + fs::read_symlink(it->path()).string();
        } else if (fs::is_regular_file(st)) {
            std::ifstream f(it->path(), std::ios::binary);
            std::stringstream s;
            s << f.rdbuf();
            out[name] = s.str();
        } else if (fs::is_directory(st)) {
            out[name] = "folder";
        } else {
            out[name] = "type " + std::to_string(static_cast<int>(st.type()));
        }
    }
    return out;
}

}  // namespace zt

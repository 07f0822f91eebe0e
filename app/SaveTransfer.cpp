/*
 * Moves progress between the running world and save files on disk. Export takes a snapshot of the
 * record and preferences, turns it into text and puts that in place with a temporary file and a
 * rename. Import takes a file that was already read, writes the same kind of snapshot as a backup,
 * and only then overwrites the live record. The folder search, the listing and the one-line
 * descriptions serve the screens and commands around these two paths.
 */
#include "app/SaveTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BuildConfig.h"
#include "platform/engine/Log.h"
#include "presentation/Format.h"
#include "profile/My.h"
#include "profile/TimeText.h"

namespace app {

namespace fs = std::filesystem;

namespace {
// An unset variable comes back as null, which a std::string must not be built from; it becomes
// empty, so callers treat unset and empty alike.
std::string Env(const EnvLookup& getenv, const char* name) {
    const char* v = getenv(name);
    return v ? v : "";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in the user-dirs file, as the desktop writes it.
std::string DocumentsFromUserDirs(const std::string& configHome, const std::string& home) {
    // A missing user-dirs file needs no check: the loop reads no line and the empty result sends
    // the caller to its default.
    std::ifstream in(configHome + "/user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // Drops the five characters of "$HOME" and puts the real home in front: with home
        // "/home/u", "$HOME/Documents" becomes "/home/u/Documents".
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        // Only an absolute folder below nothing odd; anything else is not used.
        if (!v.empty() && v[0] == '/' && v.find("$") == std::string::npos) return v;
    }
    return "";
}
}  // namespace

std::string SaveFolder(const EnvLookup& getenv) {
    std::string home = Env(getenv, "HOME");
    if (home.empty()) home = ".";
    std::string docs = Env(getenv, "XDG_DOCUMENTS_DIR");
    // A relative path would depend on the directory the game was started from, so it counts as
    // unset, here and for the config folder.
    if (docs.empty() || docs[0] != '/') {
        std::string config = Env(getenv, "XDG_CONFIG_HOME");
        if (config.empty() || config[0] != '/') config = home + "/.config";
        docs = DocumentsFromUserDirs(config, home);
    }
    if (docs.empty()) docs = home + "/Documents";
    return docs + "/Zindorra";
}

std::string SaveFolder() {
    return SaveFolder([](const char* n) { return std::getenv(n); });
}

std::string ShortPath(const std::string& path) {
    const char* h = std::getenv("HOME");
    const std::string home = h ? h : "";
    // The added slash keeps "/home/u2/x" from matching home "/home/u". The size test rules out an
    // empty home and a home of "/". The cut leaves the slash in, giving "~/x".
    if (home.size() > 1 && path.rfind(home + "/", 0) == 0) return "~" + path.substr(home.size());
    return path;
}

Info::SaveFile CurrentSaveFile(engine::World& world) {
    Info::SaveFile f;
    f.record = world.Singleton<Info::Chef_Save_Item>();
    auto& prefs = world.prefs();
    // A preference with no stored value is left out of the file rather than written as a zero.
    for (const auto& spec : Info::SaveFile::CarriedPrefs())
        if (auto v = prefs.GetInt(spec.key)) f.prefs.emplace_back(spec.key, *v);
    f.written = Info::TimeToText(world.clock().UtcNowSeconds());
    f.game = build::kVersion;
    return f;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
    const fs::path target(path);
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the open below fails and
    // gives the reason.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".part";
    // O_TRUNC clears what an interrupted write may have left under this name, and O_NOFOLLOW makes
    // the open fail if the name is a symbolic link.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        // One write may take only part of the text, so the loop goes on from done; an interrupted
        // call is simply tried again.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data is forced to disk before the rename, so the final name is not given to text that is
    // still only in memory.
    const bool whole = done == text.size() && ::fsync(fd) == 0;
    // Kept now because close and unlink can overwrite errno.
    const int writeErrno = errno;
    ::close(fd);
    if (!whole) {
        error = std::strerror(writeErrno ? writeErrno : EIO);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename replaces an older file in one step, and if it fails that older file is still
    // whole.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

LoadedSaveFile LoadSaveFile(const std::string& path) {
    LoadedSaveFile r;
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (ec || st.type() == fs::file_type::not_found) {
        r.ioError = "no such file";
        return r;
    }
    // A pipe or a device would wait or never end.
    if (st.type() != fs::file_type::regular) {
        r.ioError = "not a plain file";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.ioError = std::strerror(errno);
        return r;
    }
    // As much as the file holds, never more than one byte past the largest a save file
    // may be (that byte tells a file too large to be one); a folder of many files reads
    // each in about its own size.
    std::error_code sizeEc;
    const auto onDisk = fs::file_size(path, sizeEc);
    // A 500-byte file gets a 501-byte buffer and is cut back to the 500 bytes read. If the size is
    // unknown, the full limit plus one is used.
    const size_t want =
        sizeEc ? Info::SaveFile::kMaxBytes + 1
               : static_cast<size_t>(std::min<std::uintmax_t>(onDisk + 1, Info::SaveFile::kMaxBytes + 1));
    std::string text(want, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    r.read = Info::SaveFile::Read(text);
    return r;
}

std::vector<FoundSaveFile> ListSaveFiles(const std::string& folder, size_t most, size_t* notListed) {
    struct Entry {
        fs::path path;
        fs::file_time_type time;
    };
    std::vector<Entry> all;
    std::error_code ec;
    // A folder that is missing or cannot be opened sets ec and gives an empty list; an error
    // midway ends the loop and keeps the entries found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec) || it->path().extension() != Info::SaveFile::kExtension) continue;
        const auto t = it->last_write_time(fec);
        if (!fec) all.push_back({it->path(), t});
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.time != b.time ? a.time > b.time : a.path.string() > b.path.string();
    });
    // Counted before the cut: 12 files with most at 10 report 2.
    if (notListed) *notListed = all.size() > most ? all.size() - most : 0;
    if (all.size() > most) all.resize(most);
    std::vector<FoundSaveFile> out;
    for (auto& e : all)
        out.push_back({e.path.string(), e.path.filename().string(), LoadSaveFile(e.path.string())});
    return out;
}

std::string SaveFileName(Info::DateTime utc, const std::string& prefix) {
    // "2027-01-04T16:20:00Z" -> "2027-01-04-162000"
    std::string t = Info::TimeToText(utc);
    // Picks fixed positions out of the time text, skipping the "T" and the colons. It needs the
    // full form, since substr throws when its start lies past the end.
    std::string stamp = t.substr(0, 10) + "-" + t.substr(11, 2) + t.substr(14, 2) + t.substr(17, 2);
    return prefix + "-" + stamp + Info::SaveFile::kExtension;
}

bool ExportSave(engine::World& world, const std::string& path, std::string& error) {
    const Info::SaveFile f = CurrentSaveFile(world);
    if (!WriteTextFile(path, f.Write(), error)) {
        engine::Log::Warning("===> save file not written to " + path + ": " + error);
        return false;
    }
    engine::Log::Info("===> save file written: " + path);
    return true;
}

bool ImportSave(engine::World& world, const Info::SaveFile& file, const std::string& backupFolder,
                std::string& backupPath, std::string& error) {
    auto& record = world.Singleton<Info::Chef_Save_Item>();
    const Info::SaveFile today = CurrentSaveFile(world);
    // Set before the write is tried, so the caller has this path even when the result is false.
    backupPath = backupFolder + "/" + SaveFileName(world.clock().UtcNowSeconds(), "Zindorra-before-import");
    if (!WriteTextFile(backupPath, today.Write(), error)) {
        engine::Log::Warning("===> import refused: today's progress could not be kept in " + backupPath +
                             ": " + error);
        return false;
    }
    // Must come before the assignment below, while record still holds the progress being replaced.
    world.archive().PushSaveBackup(record.ToStoredText());

    Info::Chef_Save_Item imported = file.record;
    // Assigns into the existing object, so references to the world's record stay valid and see the
    // imported values.
    record = imported;
    record.MarkReady();
    record.MarkChangedWithBackup();
    auto& prefs = world.prefs();
    // A preference the file does not carry keeps its present value.
    for (auto& [key, value] : file.prefs) prefs.SetInt(key, value);
    auto& my = world.Singleton<Info::My>();
    if (my.isSav_CSI == 0) my.IsSav_CSI(1);
    // A start reads the record from the profile's stored text, and the title that
    // follows an import wakes before the frame's commit: it is set now, in the
    // frame's held writes (the commit writes the same text again).
    my.Csi(record.ToStoredText());
    engine::Log::Info("===> save file imported (written " + file.written + "); today's progress kept in " +
                      backupPath);
    return true;
}

std::string ShownTime(const std::string& timeText) {
    // Sixteen characters reach the end of the minutes; a shorter text is shown as it is, which
    // also keeps both cuts in range.
    if (timeText.size() < 16) return timeText;
    return timeText.substr(0, 10) + " " + timeText.substr(11, 5);
}

std::string DescribeProgress(const Info::Chef_Save_Item& r) {
    return "quest " + std::to_string(r.quest_Current_Level) + ", " +
           Format::Value(Format::Arg(r.save_Money), "N0") + " coins, " +
           Format::Value(Format::Arg(r.save_Ruby), "N0") + " rubies";
}

std::string DescribeSaveFile(const Info::SaveFile& f) {
    std::ostringstream s;
    s << DescribeProgress(f.record) << ", written " << ShownTime(f.written) << " UTC";
    if (!f.game.empty()) s << " by version " << f.game;
    return s.str();
}

}  // namespace app

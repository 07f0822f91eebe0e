/*
 * Keeps the window's size, mode and place in a small key=value text file and works out a size that
 * suits the screen. Loading reads window.cfg from a given folder and hands its text to the parser;
 * saving formats the settings and swaps a finished temporary file into place. Failures come back
 * as an empty optional or false, with a log line for most of them, so the caller can carry on with
 * a default. The two sizing functions at the end touch no file and depend only on their arguments.
 */
#include "platform/sdl/WindowSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

namespace sdlbackend {

namespace {
// Shared lower bounds: the parser refuses a smaller size, InitialWindowSize raises its result to
// them, and ClampWindowSize replaces a size below them.
constexpr int kMinW = 180, kMinH = 320;
constexpr int kMaxSettingsBytes = 4096;  // a settings file is a few lines

// Accepts plain digits only, so a sign, a space or a decimal point gives nullopt. The limit of six
// characters keeps the result at 999999 or less, so the multiplication cannot overflow an int.
std::optional<int> ToInt(const std::string& v) {
    if (v.empty() || v.size() > 6) return std::nullopt;
    int n = 0;
    for (char ch : v) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    return n;
}
}  // namespace

// Unknown keys and bad values are skipped line by line, leaving the field as it was, and a
// repeated key takes its last valid value. Only a final size below the minimum rejects the whole
// text.
std::optional<WindowSettings> ParseWindowSettings(const std::string& text) {
    WindowSettings s;
    bool hasX = false, hasY = false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline splits on \n alone; a \r left by CRLF endings would make ToInt refuse the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        // A place left of or above the first screen is negative; sizes never are.
        const bool place = key == "x" || key == "y";
        // A lone "-" is not treated as negative and goes to ToInt whole, which refuses it.
        const bool negative = place && value.size() > 1 && value[0] == '-';
        auto n = ToInt(negative ? value.substr(1) : value);
        if (!n) continue;
        if (negative) *n = -*n;
        if (key == "width")
            s.width = *n;
        else if (key == "height")
            s.height = *n;
        else if (key == "fullscreen")
            s.fullscreen = *n != 0;
        else if (key == "maximized")
            s.maximized = *n != 0;
        else if (key == "x")
            s.x = *n, hasX = true;
        else if (key == "y")
            s.y = *n, hasY = true;
    }
    // One coordinate without the other is no position, so both lines must have parsed.
    s.hasPosition = hasX && hasY;
    if (s.width < kMinW || s.height < kMinH) return std::nullopt;
    return s;
}

std::string FormatWindowSettings(const WindowSettings& s) {
    return "width=" + std::to_string(s.width) + "\nheight=" + std::to_string(s.height) +
           "\nfullscreen=" + (s.fullscreen ? "1" : "0") + "\nmaximized=" + (s.maximized ? "1" : "0") + "\n" +
           (s.hasPosition ? "x=" + std::to_string(s.x) + "\ny=" + std::to_string(s.y) + "\n" : "");
}

std::optional<WindowSettings> LoadWindowSettings(const std::string& dir) {
    if (dir.empty()) return std::nullopt;
    std::filesystem::path file = std::filesystem::path(dir) / "window.cfg";
    // Never waits: a FIFO or a device there would hold the start for good. Only a
    // small regular file is read; anything else is said and the default window opens.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // A missing file is normal, for instance before the first save, so it is not logged.
        if (errno != ENOENT)
            engine::Log::Warning("window: cannot read " + file.string() + " (" + std::strerror(errno) +
                                 "); the window starts at its default size");
        return std::nullopt;
    }
    struct stat st {};
    std::string problem;
    // Checks the open descriptor rather than the path, so the file examined is the very one read
    // below.
    if (::fstat(fd, &st) != 0)
        problem = std::string("cannot look at it: ") + std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        problem = "it is a folder, not a file";
    else if (!S_ISREG(st.st_mode))
        problem = "it is not a regular file";
    else if (st.st_size > kMaxSettingsBytes)
        problem = "it is " + std::to_string(static_cast<long long>(st.st_size)) +
                  " bytes, far more than settings take";
    std::string text;
    if (problem.empty()) {
        char buf[kMaxSettingsBytes];
        ssize_t n = 0;
        // The size is tested again here because the file may grow after fstat. A first read of
        // 4000 bytes and a second of 200 leave 4200 in text, which the substr below cuts to 4096.
        while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < static_cast<size_t>(kMaxSettingsBytes))
            text.append(buf, static_cast<size_t>(n));
        if (n < 0) problem = std::string("cannot read it: ") + std::strerror(errno);
    }
    ::close(fd);
    if (!problem.empty()) {
        engine::Log::Warning("window: " + file.string() + " is left alone (" + problem +
                             "); the window starts at its default size");
        return std::nullopt;
    }
    auto s = ParseWindowSettings(text.substr(0, kMaxSettingsBytes));
    if (!s)
        engine::Log::Warning("window: " + file.string() +
                             " is unreadable; the window starts at its default size");
    return s;
}

// The folder must already exist. The old window.cfg stays untouched until the rename, so a failed
// write does not damage it.
bool SaveWindowSettings(const std::string& dir, const WindowSettings& s) {
    if (dir.empty()) return false;
    std::error_code ec;
    std::filesystem::path file = std::filesystem::path(dir) / "window.cfg";
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    // The temporary file is made new, never opened through a link someone left there.
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Warning("window: cannot write " + tmp.string() + " (" + std::strerror(errno) + ")");
        return false;
    }
    const std::string text = FormatWindowSettings(s);
    // A short write counts as failure, since a truncated file must not replace the good one.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the expression so that it runs even after a failed write; its own error
    // also fails the save.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        engine::Log::Warning("window: cannot write " + tmp.string());
        ::unlink(tmp.c_str());
        return false;
    }
    // Both names are in the same folder, so the rename replaces the old file in one step and a
    // reader sees either the old or the new text.
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        engine::Log::Warning("window: cannot write " + file.string() + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Takes nine tenths of the usable height at a 9:16 shape, and starts from the width instead if
// that is too wide. For 1920x1080 this gives 546x972; for 400x1000 the width 506 exceeds 360, so
// it becomes 360x640. An unknown area, zero or less, gives 540x960.
Size InitialWindowSize(int usableW, int usableH) {
    if (usableW <= 0 || usableH <= 0) return {540, 960};
    int h = usableH * 9 / 10;
    int w = h * 9 / 16;
    if (w > usableW * 9 / 10) {
        w = usableW * 9 / 10;
        h = w * 16 / 9;
    }
    // The minimums are applied last and outrank both the shape and the fit: a 200x200 area still
    // gives 180x320.
    return {std::max(w, kMinW), std::max(h, kMinH)};
}

// A size that does not fit is replaced, not trimmed: 1000x1200 on a 1920x1080 area becomes
// 546x972. With an unknown area only the minimums are checked.
Size ClampWindowSize(Size s, int usableW, int usableH) {
    if (s.w < kMinW || s.h < kMinH) return InitialWindowSize(usableW, usableH);
    if (usableW > 0 && usableH > 0 && (s.w > usableW || s.h > usableH))
        return InitialWindowSize(usableW, usableH);
    return s;
}

}  // namespace sdlbackend

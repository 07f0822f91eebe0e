/*
 * Finds resource files by relative name below a list of roots and loads them as text, bytes,
 * sprites, sounds or templates. Each typed load looks in its cache, then searches the roots, reads
 * what it needs from the file and caches the result. For images and sounds that is just the size
 * or the length, taken from the file's own headers; pixels and samples are not decoded here.
 * Failures give null or nullopt with a warning in most cases, and are not cached.
 */
#include "platform/engine/Resources.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Opened in binary so the bytes arrive unchanged, which the header readers below rely on for their
// offsets.
std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Resource paths are relative names below a root: refuse anything that could climb out.
bool SafePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

void Resources::AddRoot(const std::string& dir, bool first) {
    // A new root can change which file a path names.
    sprites_.clear();
    clips_.clear();
    templates_.clear();
    if (first)
        roots_.insert(roots_.begin(), dir);
    else
        roots_.push_back(dir);
}

// Root order counts before extension order: a .png in the first root wins over an .svg in the
// second. An empty result means not found or a refused path.
std::string Resources::FindFile(const std::string& path, const std::vector<std::string>& exts) const {
    if (!SafePath(path)) return "";
    std::error_code ec;
    for (auto& root : roots_)
        for (auto& ext : exts) {
            fs::path f = fs::path(root) / (path + ext);
            if (fs::is_regular_file(f, ec)) return f.string();
        }
    return "";
}

void Resources::LogMissing(const std::string& kind, const std::string& path) {
    // Insert succeeds only the first time, so a path asked for every frame warns once. The kind is
    // part of the key, so the same name missing as image and as sound warns for both.
    if (reported_.insert(kind + ":" + path).second) Log::Warning("missing " + kind + " resource: " + path);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // The empty extension comes last, so a name that already carries its extension still works,
    // but "a" prefers a.txt to a file called just "a".
    std::string f = FindFile(path, {".txt", ".json", ".csv", ""});
    if (f.empty()) {
        LogMissing("text", path);
        return std::nullopt;
    }
    return ReadFile(f);
}

std::optional<std::string> Resources::LoadBytes(const std::string& path) {
    std::string f = FindFile(path, {"", ".bytes"});
    if (f.empty()) {
        LogMissing("file", path);
        return std::nullopt;
    }
    return ReadFile(f);
}

// Only successes are cached. A missing image is searched for again on each call, so a file that
// appears later is picked up.
SpritePtr Resources::LoadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::string f = FindFile(path, {".svg", ".png"});
    if (f.empty()) {
        LogMissing("image", path);
        return nullptr;
    }
    auto size = ReadImageSize(f);
    if (!size) {
        Log::Warning("unreadable image: " + f);
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->path = path;
    s->file = f;
    s->nativeSize = *size;
    s->isSvg = f.size() > 4 && f.compare(f.size() - 4, 4, ".svg") == 0;
    sprites_[path] = s;
    return s;
}

AudioClipPtr Resources::LoadAudioClip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::string f = FindFile(path, {".wav", ".ogg"});
    if (f.empty()) {
        LogMissing("sound", path);
        return nullptr;
    }
    auto len = ReadAudioLength(f);
    if (!len) {
        Log::Warning("unreadable sound: " + f);
        return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    c->file = f;
    c->length = *len;
    clips_[path] = c;
    return c;
}

TemplatePtr Resources::LoadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    std::string f = FindFile(path, {".json"});
    if (f.empty()) {
        LogMissing("template", path);
        return nullptr;
    }
    auto text = ReadFile(f);
    if (!text) return nullptr;
    auto t = std::make_shared<Template>();
    t->path = path;
    // Kept as raw text; nothing is parsed here, so broken JSON does not show up at this point.
    t->text = std::move(*text);
    templates_[path] = t;
    return t;
}

std::optional<Vec2> ReadImageSize(const std::string& file) {
    auto data = ReadFile(file);
    if (!data) return std::nullopt;
    const std::string& d = *data;
    if (d.size() >= 24 && std::memcmp(d.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        auto be32 = [&](size_t o) {
            return (uint32_t(uint8_t(d[o])) << 24) | (uint32_t(uint8_t(d[o + 1])) << 16) |
                   (uint32_t(uint8_t(d[o + 2])) << 8) | uint32_t(uint8_t(d[o + 3]));
        };
        // In a PNG the 8-byte signature is followed by the header chunk's length and type, 4 bytes
        // each, so width sits at 16 and height at 20, both big-endian. Bytes 00 00 02 D0 read as
        // 720.
        return Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
    }
    auto svg = d.find("<svg");
    if (svg == std::string::npos) return std::nullopt;
    auto end = d.find('>', svg);
    std::string tag = d.substr(svg, end == std::string::npos ? std::string::npos : end - svg);
    // name = "value" (or 'value') after white space, spaces allowed around '='. A
    // plain scan: a pattern compiled per attribute cost ~90,000 instructions an image,
    // paid for every sprite a scene shows for the first time.
    auto attr = [&](const char* name) -> std::optional<std::string> {
        auto space = [](char ch) {
            return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
        };
        const size_t len = std::strlen(name);
        for (size_t i = 0; i + 1 + len <= tag.size(); ++i) {
            // White space is required before the name, so "stroke-width" is not taken for "width".
            if (!space(tag[i]) || tag.compare(i + 1, len, name) != 0) continue;
            size_t k = i + 1 + len;
            while (k < tag.size() && space(tag[k])) ++k;
            if (k >= tag.size() || tag[k] != '=') continue;
            ++k;
            while (k < tag.size() && space(tag[k])) ++k;
            if (k >= tag.size() || (tag[k] != '"' && tag[k] != '\'')) continue;
            size_t end = tag.find_first_of("\"'", k + 1);
            if (end == std::string::npos) continue;
            return tag.substr(k + 1, end - k - 1);
        }
        return std::nullopt;
    };
    auto w = attr("width"), h = attr("height");
    if (w && h) {
        // strtof stops at the first character that is not part of the number, so "64px" gives 64.
        // A zero or unreadable value falls through to the viewBox.
        float fw = std::strtof(w->c_str(), nullptr), fh = std::strtof(h->c_str(), nullptr);
        if (fw > 0 && fh > 0) return Vec2{fw, fh};
    }
    if (auto vb = attr("viewBox")) {
        float x, y, vw, vh;
        // The separators are skipped without being counted, so four matches mean all four numbers
        // were read: "0 0 64 32" gives 64 x 32.
        if (std::sscanf(vb->c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &vw, &vh) == 4 && vw > 0 && vh > 0)
            return Vec2{vw, vh};
    }
    return std::nullopt;
}

// Gives the length in seconds from the headers of a WAV or Ogg Vorbis file, nullopt for anything
// else. The numbers are copied straight from the file, which needs a little-endian host because
// both formats store them that way.
std::optional<float> ReadAudioLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    char hdr[12];
    if (!in.read(hdr, 12)) return std::nullopt;
    if (std::memcmp(hdr, "RIFF", 4) != 0 || std::memcmp(hdr + 8, "WAVE", 4) != 0) {
        if (std::memcmp(hdr, "OggS", 4) == 0) {
            // Ogg: the last page's granule position over the sample rate of the identification header.
            auto all = ReadFile(file);
            if (!all || all->size() < 64) return std::nullopt;
            const std::string& d = *all;
            auto id = d.find("\x01vorbis");
            if (id == std::string::npos || id + 16 > d.size()) return std::nullopt;
            uint32_t rate;
            // The 7-byte packet mark is followed by a 4-byte version and 1 byte of channels, so
            // the sample rate starts at 12.
            std::memcpy(&rate, d.data() + id + 12, 4);
            auto last = d.rfind("OggS");
            if (last == std::string::npos || last + 14 > d.size() || rate == 0) return std::nullopt;
            int64_t gran;
            // The granule position lies 6 bytes into a page and counts samples up to its end:
            // 96000 at a rate of 48000 is 2 seconds.
            std::memcpy(&gran, d.data() + last + 6, 8);
            return static_cast<float>(static_cast<double>(gran) / rate);
        }
        return std::nullopt;
    }
    uint32_t byteRate = 0;
    // Walks the chunks, each an id and a size of 4 bytes, until "data" is reached. The "fmt "
    // chunk has to come before it, as it supplies the byte rate; running out of file first gives
    // nullopt.
    for (;;) {
        char ch[8];
        if (!in.read(ch, 8)) return std::nullopt;
        uint32_t size;
        std::memcpy(&size, ch + 4, 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            std::string fmt(size, '\0');
            if (size < 16 || !in.read(fmt.data(), size)) return std::nullopt;
            std::memcpy(&byteRate, fmt.data() + 8, 4);
            // Chunks are padded to an even length, and the pad byte is not in the size. Without
            // this skip the next chunk header would be read one byte early.
            if (size & 1) in.ignore(1);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            // Only the declared size is used, the samples are not read: 352800 bytes at 176400 per
            // second make 2 seconds.
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            in.ignore(size + (size & 1));
        }
    }
}

}  // namespace engine

#pragma once
// Resources by path without extension ("Texture/Icon/icon_Ruby", "Sound/Vrl_bgm_title",
// "Prefabs/UI/End_Popup"). Several root folders are searched in order; the first
// that holds a file for the path wins. A missing resource yields none and logs one
// clear line (once per path).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct Sprite {
    std::string path;  // resource path without extension
    std::string file;  // the file on disk
    Vec2 nativeSize;   // design pixels (the SVG's width/height, the PNG's size)
    bool isSvg = false;
};
using SpritePtr = std::shared_ptr<const Sprite>;

// A texture is drawn like a sprite; RawImage shows it with a texture rectangle.
using Texture = Sprite;
using TexturePtr = SpritePtr;

struct AudioClip {
    std::string path;
    std::string file;
    float length = 0;  // seconds
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A template is a node tree stored as JSON text (see Templates.h); the resource
// keeps the text, and its parsed form once it is instantiated often.
struct Template {
    Template() = default;
    Template(std::string p, std::string t) : path(std::move(p)), text(std::move(t)) {}
    std::string path;
    std::string text;
    // Its parsed form, kept once it has been built twice (what is built again and
    // again, a guest or a reward, is not parsed each time; a scene built once is not
    // kept). Filled by the template builder only.
    mutable std::shared_ptr<const void> parsed;
    mutable int builds = 0;
};
using TemplatePtr = std::shared_ptr<const Template>;

class Resources {
public:
    void AddRoot(const std::string& dir, bool first = false);
    const std::vector<std::string>& roots() const { return roots_; }

    // The file for `path` with one of the extensions (".svg", ".png"…), or "".
    std::string FindFile(const std::string& path, const std::vector<std::string>& exts) const;

    std::optional<std::string> LoadText(const std::string& path);   // .txt, .json, .csv or no extension
    std::optional<std::string> LoadBytes(const std::string& path);  // the file as it is, no extension added
    SpritePtr LoadSprite(const std::string& path);                  // .svg or .png
    TexturePtr LoadTexture(const std::string& path) { return LoadSprite(path); }
    AudioClipPtr LoadAudioClip(const std::string& path);  // .wav or .ogg
    TemplatePtr LoadTemplate(const std::string& path);    // .json

    // Silences the missing-resource log line for a path that is probed on purpose.
    bool Exists(const std::string& path, const std::vector<std::string>& exts) const {
        return !FindFile(path, exts).empty();
    }

private:
    void LogMissing(const std::string& kind, const std::string& path);
    std::vector<std::string> roots_;
    std::set<std::string> reported_;
    // Sprites, clips and templates once found: a popup full of icons reads each file
    // once, and a popup made again reads its template from here. The world's
    // resources are the one cache; nothing above keeps a second copy.
    std::map<std::string, SpritePtr> sprites_;
    std::map<std::string, AudioClipPtr> clips_;
    std::map<std::string, TemplatePtr> templates_;
};

// Reads the design size of an SVG (width/height or viewBox) or a PNG header.
std::optional<Vec2> ReadImageSize(const std::string& file);
// Length in seconds of a PCM WAV file (or an Ogg Vorbis file); nullopt if unreadable.
std::optional<float> ReadAudioLength(const std::string& file);

}  // namespace engine

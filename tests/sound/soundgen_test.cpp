// The generator on small recipe folders: loops come out exactly their bars long,
// and a broken recipe stops the build with a message that says where, writing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Resources.h"
#include "support/GameHarness.h"

#ifdef ZINDORRA_SOUNDGEN
namespace {

namespace fs = std::filesystem;

// The first test expects the clip 01_Service_Rare from this one line and the one species of type
// 1.
const char* kVoices = R"({"lines": {"Service_Rare": {"syllables": [{"vowel": "a", "len": 0.2}]}},
                          "species": [{"type": 1, "pitch": 100}]})";

// The pattern needs one token per step: with steps at 1 a bar takes four, so Piece(3, ...) needs
// 12. The pattern is pasted in unescaped, so a quote or backslash in it would break the JSON.
std::string Piece(int bars, const std::string& pattern) {
    return R"({"tempo": 120, "bars": )" + std::to_string(bars) +
           R"(, "loop": true, "tracks": [{"instrument": "marimba", "steps": 1, "pattern": ")" + pattern +
           R"("}]})";
}

// One run of the generator in its own temporary folder: recipes under in, clips under out. The
// constructor makes the subfolders first because an ofstream does not create missing folders, and
// Write would then fail without a word.
struct Recipes {
    zt::TempDir dir{"zindorra-soundgen"};
    Recipes() {
        fs::create_directories(dir.File("in/music"));
        fs::create_directories(dir.File("in/effects"));
        Write("in/voices.json", kVoices);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before Run
    // starts the generator.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.File(name)) << text; }
    zt::ProcessResult Run() {
        zt::ProcessOptions o;
        o.binary = ZINDORRA_SOUNDGEN;
        return zt::RunProcess({"--recipes", dir.File("in"), "--out", dir.File("out")}, o);
    }
    bool Wrote(const std::string& clip) const { return fs::exists(dir.File("out/" + clip + ".wav")); }
};

TEST(SoundGen, ALoopIsExactlyItsBarsLong) {
    Recipes r;
    r.Write("in/music/One.json", Piece(1, "F4 A4 C5 ."));
    r.Write("in/music/Three.json", Piece(3, "F4 A4 C5 . F4 A4 C5 . F4 A4 C5 ."));
    auto res = r.Run();
    ASSERT_EQ(res.exitCode, 0) << res.err;
    auto one = engine::ReadAudioLength(r.dir.File("out/One.wav"));
    auto three = engine::ReadAudioLength(r.dir.File("out/Three.wav"));
    // Both lengths must be there before they are dereferenced below.
    ASSERT_TRUE(one && three);
    // a bar of 4/4 at 120 is two seconds; no ring-out tail is added to a loop
    EXPECT_NEAR(*one, 2.0, 0.01);
    // Comparing with the measured bar catches a small tail that the check above lets through: with
    // 0.005 s added to each loop, 6.005 would stand against 3 * 2.005 = 6.015.
    EXPECT_FLOAT_EQ(*three, 3 * *one);
    EXPECT_TRUE(r.Wrote("01_Service_Rare"));
}

TEST(SoundGen, ABrokenRecipeSaysWhereAndWritesNothing) {
    struct Case {
        const char* recipe;
        const char* message;
    };
    // The first case has three tokens where one bar at steps 1 takes four; the fourth case stops
    // in the middle of the track list.
    const Case cases[] = {
        {"{\"tempo\": 120, \"bars\": 1, \"tracks\": [{\"instrument\": \"marimba\", \"steps\": 1, "
         "\"pattern\": \"F4 A4 C5\"}]}",
         "track 1 (marimba): 3 steps, the piece has 4"},
        {"{\"tempo\": 120, \"bars\": 1, \"tracks\": [{\"instrument\": \"marimba\", \"steps\": 1, "
         "\"pattern\": \"F4 H4 C5 .\"}]}",
         "unknown token 'H4'"},
        {"{\"tempo\": 120, \"bars\": 1, \"tracks\": [{\"instrument\": \"kazoo\", \"pattern\": \".\"}]}",
         "unknown instrument 'kazoo'"},
        {"{\"tempo\": 120, \"bars\": 1, \"tracks\": [", "not valid JSON"},
        {"{\"tempo\": 120, \"bars\": 1, \"loudness\": -3, \"tracks\": [{\"instrument\": \"marimba\", "
         "\"steps\": 1, \"pattern\": \"F4 A4 C5 .\"}]}",
         "loudness must be a number from -40 to -8"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the files of one case from counting for the next.
        Recipes r;
        r.Write("in/music/Broken.json", c.recipe);
        auto res = r.Run();
        EXPECT_NE(res.exitCode, 0) << c.message;
        // The message must name the recipe file as well as the fault in it.
        EXPECT_NE(res.err.find("Broken.json"), std::string::npos) << res.err;
        EXPECT_NE(res.err.find(c.message), std::string::npos) << res.err;
        EXPECT_FALSE(r.Wrote("Broken")) << c.message;
    }
}

}  // namespace
#endif

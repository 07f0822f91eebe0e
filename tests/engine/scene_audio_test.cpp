// A scene change tells the audio device to let go of clips, after the scene left
// behind has stopped its sounds: otherwise their clips would stay in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {

using namespace engine;

// Forwards to the silent device, so IsPlaying answers as usual, and keeps the id of each sound
// started in order to ask about them later.
struct ReleaseWatcher : SilentAudio {
    std::vector<int> started;
    std::vector<int> playingAtRelease;  // one entry per release
    int Play(const AudioClipInfo& c, float v, bool loop) override {
        started.push_back(SilentAudio::Play(c, v, loop));
        return started.back();
    }
    // The count is taken inside the call because the order is what matters: checked after the
    // scene change, sounds stopped too late would look the same as sounds stopped in time.
    void ReleaseUnused() override {
        int n = 0;
        for (int id : started) n += IsPlaying(id);
        playingAtRelease.push_back(n);
    }
};

TEST(SceneAudio, TheSceneLeftBehindIsSilentWhenClipsAreLetGo) {
    // The process id keeps the folders of test runs going on side by side apart.
    auto dir =
        std::filesystem::temp_directory_path() / ("zindorra_scene_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sound");
    {
        // A second of silence, mono 16-bit.
        std::ofstream f(dir / "Sound/loop.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        f << "RIFF";
        // 44100 data bytes are 22050 samples of two bytes, one second at 22050 Hz.
        u32(36 + 44100);
        f << "WAVEfmt ";
        u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
        f << "data";
        u32(44100);
        f << std::string(44100, '\0');
    }
    auto audio = std::make_shared<ReleaseWatcher>();
    WorldServices s;
    s.audio = audio;
    World w(std::move(s));
    World::SetCurrent(&w);
    w.resources.AddRoot(dir.string());
    w.RegisterScene("Loud", [](World&, Node& root) {
        auto* src = root.AddChild("music")->AddComponent<AudioSource>();
        src->SetClip("Sound/loop");
        src->loop = true;
        src->Play();
    });
    w.RegisterScene("Quiet", [](World&, Node&) {});

    w.LoadSceneNow("Loud");
    w.Step(1.f / 60);
    ASSERT_EQ(audio->started.size(), 1u);
    // Without a sound running here, the 0 expected below would prove nothing.
    ASSERT_TRUE(audio->IsPlaying(audio->started[0]));
    w.LoadSceneNow("Quiet");
    // Entry 0 comes from loading Loud, entry 1 from leaving it for Quiet.
    ASSERT_EQ(audio->playingAtRelease.size(), 2u);  // one release per scene change
    EXPECT_EQ(audio->playingAtRelease[1], 0) << "the old scene's music still played when its clip was let go";
    // w is a local, so it must stop being the current world before it goes.
    World::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace

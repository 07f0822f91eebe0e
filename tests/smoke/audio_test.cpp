// Sound through SDL_mixer on SDL's dummy output, which needs no sound card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// A mono 16-bit WAV of `seconds` of a quiet square wave.
std::string WriteWav(const std::filesystem::path& file, float seconds) {
    const int rate = 22050;
    int n = static_cast<int>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + n * 2);
    out << "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out << "data";
    u32(n * 2);
    for (int i = 0; i < n; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
    return file.string();
}

TEST(Audio, VoicesPlayStopAndMissingClipsAreRefused) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto dir = std::filesystem::temp_directory_path() / ("zindorra-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::AudioClipInfo clip{"Sound/test", WriteWav(dir / "a.wav", 2.f), 2.f};
    {
        auto audio = sdlbackend::MakeAudioDevice();
        ASSERT_EQ(dynamic_cast<engine::SilentAudio*>(audio.get()), nullptr) << "the dummy output should open";
        // More voices than the first channels: more are added.
        std::vector<int> voices;
        for (int i = 0; i < 20; ++i) voices.push_back(audio->Play(clip, 0.5f, i == 0));
        for (int v : voices) EXPECT_GT(v, 0);
        EXPECT_TRUE(audio->IsPlaying(voices[0]));
        audio->Stop(voices[0]);
        EXPECT_FALSE(audio->IsPlaying(voices[0]));
        audio->Stop(voices[0]);  // twice is harmless
        int again = audio->Play(clip, 1.f, false);
        EXPECT_NE(again, voices[0]);  // a voice id is never reused for another sound
        EXPECT_FALSE(audio->IsPlaying(voices[0]));
        EXPECT_EQ(audio->Play({"Sound/none", (dir / "none.wav").string(), 1.f}, 1.f, false), 0);
        EXPECT_FALSE(audio->IsPlaying(12345));
    }
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(dir);
}

TEST(Platform, OpensOnlyWebAddresses) {
    sdlbackend::DesktopPlatform p;
    // These are refused before anything is started; a real web address is not
    // opened here, since a test must not start a browser.
    int refused = 0;
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view l) {
        refused += l.find("not a web address") != std::string_view::npos;
    });
    const char* bad[] = {"file:///etc/passwd", "-h", "javascript:alert(1)", "https://a b", "https://x\n-y", ""};
    for (const char* url : bad) p.OpenURL(url);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(refused, 6);
    p.Quit();
    EXPECT_TRUE(p.quitRequested());
}

}  // namespace

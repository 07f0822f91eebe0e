// Every clip the game names is built, loads, and the looping ones meet themselves
// without a click or a gap at the seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "data/GameplayTables.h"
#include "platform/engine/Resources.h"
#include "presentation/SoundContainer.h"
#include "support/GameHarness.h"

namespace {

// The samples of a 16-bit mono PCM WAV file, as -1..1; empty when it is not one.
std::vector<double> ReadPcm16(const std::string& file, int& rate) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                     static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    std::vector<double> out;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return out;
    bool pcm16mono = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        size_t size = u32(at + 4);
        size_t body = at + 8;
        if (body + size > bytes.size()) break;
        if (id == "fmt " && size >= 16) {
            pcm16mono = u16(body) == 1 && u16(body + 2) == 1 && u16(body + 14) == 16;
            rate = static_cast<int>(u32(body + 4));
        } else if (id == "data" && pcm16mono) {
            for (size_t i = 0; i + 1 < size; i += 2)
                out.push_back(static_cast<int16_t>(u16(body + i)) / 32768.0);
        }
        at = body + size + (size & 1);
    }
    return out;
}

class GeneratedClips : public ::testing::Test {
protected:
    GeneratedClips() : h(Options()) {}
    static zt::HarnessOptions Options() {
        zt::HarnessOptions o;
        o.boot = false;
        return o;
    }
    zt::GameHarness h;
};

TEST_F(GeneratedClips, EverySoundAndEveryCustomerVoiceIsThere) {
    std::vector<std::string> names;
    for (SoundType t : Define::kAllSoundTypes)
        if (!Define::IsVoice(t)) names.push_back(SoundContainer::ClipName(t));
    int customers = 0;
    for (int type = 1; type <= 99; ++type) {
        if (!Data::CustomerData::Singleton().GetData(type)) continue;
        ++customers;
        for (SoundType t : Define::kAllSoundTypes)
            if (Define::IsVoice(t)) names.push_back(SoundContainer::VoiceClipName(type, t));
    }
    ASSERT_GT(customers, 0) << "the guest table did not load";
    for (const auto& n : names) {
        auto clip = h.world().resources.LoadAudioClip("Sound/" + n);
        ASSERT_TRUE(clip) << n << " is missing";
        int rate = 0;
        auto pcm = ReadPcm16(clip->file, rate);
        // The audio device is opened in this format: a clip in another would be
        // converted (and held whole, even music) every time it is read.
        EXPECT_EQ(rate, 22050) << n << " is not mono 16-bit at 22.05 kHz";
        EXPECT_GT(clip->length, 0.05f) << n;
        double peak = 0;
        for (double x : pcm) peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.05) << n << " is silent";
        EXPECT_LT(peak, 0.891) << n << " peaks above -1 dBFS";
    }
}

// Syllables of a voice line: stretches louder than a fifth of the loudest 5 ms,
// apart where the level stays under that for 30 ms or more.
int CountSyllables(const std::vector<double>& s, int rate) {
    const size_t win = static_cast<size_t>(rate / 200);
    std::vector<double> env;
    for (size_t at = 0; at + win <= s.size(); at += win) {
        double e = 0;
        for (size_t i = at; i < at + win; ++i) e += s[i] * s[i];
        env.push_back(std::sqrt(e / static_cast<double>(win)));
    }
    double loudest = 0;
    for (double e : env) loudest = std::max(loudest, e);
    int count = 0, quiet = 0;
    bool inside = false;
    for (double e : env) {
        if (e > loudest * 0.2) {
            if (!inside) ++count;
            inside = true;
            quiet = 0;
        } else if (++quiet >= 6) {
            inside = false;
        }
    }
    return count;
}

TEST_F(GeneratedClips, EveryCustomerOrdersRareMediumAndWellDoneInOneTwoAndThreeSyllables) {
    const SoundType orders[] = {SoundType::Service_Rare, SoundType::Service_Medium,
                                SoundType::Service_Welldone};
    for (int type = 1; type <= 99; ++type) {
        if (!Data::CustomerData::Singleton().GetData(type)) continue;
        for (int i = 0; i < 3; ++i) {
            std::string n = SoundContainer::VoiceClipName(type, orders[i]);
            auto clip = h.world().resources.LoadAudioClip("Sound/" + n);
            ASSERT_TRUE(clip) << n;
            int rate = 0;
            auto s = ReadPcm16(clip->file, rate);
            EXPECT_EQ(CountSyllables(s, rate), i + 1) << n;
        }
    }
}

TEST_F(GeneratedClips, LoopsMeetThemselvesWithoutAClickOrAGap) {
    for (SoundType t : Define::kAllSoundTypes) {
        if (!SoundContainer::isLoop(t)) continue;
        std::string n = SoundContainer::ClipName(t);
        auto clip = h.world().resources.LoadAudioClip("Sound/" + n);
        ASSERT_TRUE(clip) << n;
        int rate = 0;
        auto s = ReadPcm16(clip->file, rate);
        ASSERT_GT(s.size(), 1000u) << n;
        // The seam (last sample to first) steps no further than the signal's own
        // steps do almost everywhere.
        std::vector<double> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        double usual = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(s.front() - s.back()), usual) << n << " clicks where it loops";
        // No faded or padded edge: the first and last 20 ms are as loud as the clip is.
        auto rms = [&](size_t from, size_t to) {
            double e = 0;
            for (size_t i = from; i < to; ++i) e += s[i] * s[i];
            return std::sqrt(e / static_cast<double>(to - from));
        };
        size_t edge = static_cast<size_t>(rate / 50);
        double whole = rms(0, s.size());
        EXPECT_GT(rms(0, edge), whole * 0.1) << n << " starts with a gap";
        EXPECT_GT(rms(s.size() - edge, s.size()), whole * 0.1) << n << " ends with a gap";
    }
}

TEST_F(GeneratedClips, TheMusicOfTheTitleAndTheShiftRunsAMinuteBeforeItRepeats) {
    // A shift plays its own piece and the fever's; the title waits while the terms are
    // read. None of them may be heard going round within a minute.
    for (SoundType t : {SoundType::Vrl_bgm_title, SoundType::Vrl_bgm_GamePlay, SoundType::Vrl_bgm_Temple}) {
        std::string n = SoundContainer::ClipName(t);
        auto clip = h.world().resources.LoadAudioClip("Sound/" + n);
        ASSERT_TRUE(clip) << n;
        EXPECT_TRUE(SoundContainer::isLoop(t)) << n;
        EXPECT_GE(clip->length, 59.9f) << n;
    }
}

}  // namespace

/*
 * Reads and writes the player's settings through the current world's preference store. Switches go
 * through a cached reading kept per world, while volumes are looked up in the store on each call
 * and fall back to the on/off options of Info::My. The volume setters write both places so that
 * the two agree.
 */
#include "presentation/Settings.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "profile/My.h"

namespace settings {

namespace {

engine::IPrefsStore& Prefs() { return engine::World::Current().prefs(); }

// A missing key, or any number other than 1, reads as off.
bool Flag(const char* key) { return Prefs().GetInt(key).value_or(0) == 1; }

// The three switches are read every frame by many parts: kept per world, read again
// from the store only when a value in it changed.
struct SwitchValues {
    bool reducedMotion = false, largeText = false, assist = false;
};
struct Switches : engine::PrefsReading<SwitchValues> {};
const SwitchValues& Read() {
    auto& w = engine::World::Current();
    return w.slots.Own<Switches>().Get(w.prefs(), [](engine::IPrefsStore&) {
        return SwitchValues{Flag(kReducedMotionKey), Flag(kLargeTextKey), Flag(kAssistKey)};
    });
}
void SetFlag(const char* key, bool on) { Prefs().SetInt(key, on ? 1 : 0); }

// A stored volume, else the older switch (0 on, 1 off).
int Volume(const char* key, int switchValue) {
    // A stored volume wins over the switch and is clamped on reading too, so a stored 130 is
    // returned as 100.
    if (auto v = Prefs().GetInt(key)) return std::clamp(*v, 0, 100);
    return switchValue != 0 ? 0 : 100;
}

}  // namespace

int MusicVolume() { return Volume(kMusicVolumeKey, Info::My::Singleton().sound_Option); }
int EffectVolume() { return Volume(kEffectVolumeKey, Info::My::Singleton().effect_Option); }

void SetMusicVolume(int percent) {
    percent = std::clamp(percent, 0, 100);
    Prefs().SetInt(kMusicVolumeKey, percent);
    auto& my = Info::My::Singleton();
    const int off = percent == 0 ? 1 : 0;
    // The switch is written only when it flips: going from 30 to 40 leaves it alone, going from 30
    // to 0 sets it to 1.
    if (my.Sound_Option() != off) my.Sound_Option(off);
}

void SetEffectVolume(int percent) {
    percent = std::clamp(percent, 0, 100);
    Prefs().SetInt(kEffectVolumeKey, percent);
    auto& my = Info::My::Singleton();
    const int off = percent == 0 ? 1 : 0;
    if (my.Effect_Option() != off) my.Effect_Option(off);
}

bool ReducedMotion() { return Read().reducedMotion; }
void SetReducedMotion(bool on) { SetFlag(kReducedMotionKey, on); }

bool LargeText() { return Read().largeText; }
void SetLargeText(bool on) {
    SetFlag(kLargeTextKey, on);
    // The world holds the drawing scale separately from the stored flag, so both are set together
    // to keep them in agreement.
    engine::World::Current().textScale = on ? kLargeTextScale : 1.f;
}

bool Assist() { return Read().assist; }
void SetAssist(bool on) { SetFlag(kAssistKey, on); }

}  // namespace settings

#pragma once
// The player's comfort settings, kept as preferences (not in the save record: they
// belong to the machine and the player at it, and hold before any record loads).
// Each getter reads the world's store, so a change is seen by the next frame; each
// setter changes the value at once and reaches the disk with the frame's commit.
//
//   key            values      what it does
//   musicVolume    0..100      music loudness in percent (the lobby, shift and temple music)
//   effectVolume   0..100      effects, voices and the results jingle
//   reducedMotion  0 / 1       no shakes, pulses or blinking; cues stay, shown steadily
//   largeText      0 / 1       every text drawn at kLargeTextScale
//   assist         0 / 1       guests wait and the shift's clock runs kAssistFactor longer
//
// The volumes replace the older on/off switches (`sound_Option`, `effect_Option`:
// 0 on, 1 off): while no volume is stored, a stored "off" reads as 0 and "on" as
// 100, and setting a volume keeps the switch in step (0 = off), so both stay readable.
namespace settings {

inline constexpr const char* kMusicVolumeKey = "musicVolume";
inline constexpr const char* kEffectVolumeKey = "effectVolume";
inline constexpr const char* kReducedMotionKey = "reducedMotion";
inline constexpr const char* kLargeTextKey = "largeText";
inline constexpr const char* kAssistKey = "assist";

inline constexpr float kLargeTextScale = 1.25f;
inline constexpr float kAssistFactor = 1.5f;
inline constexpr int kVolumeStep = 10;  // one press of the options' − or +

int MusicVolume();
int EffectVolume();
// Clamped to 0..100.
void SetMusicVolume(int percent);
void SetEffectVolume(int percent);

bool ReducedMotion();
void SetReducedMotion(bool on);

bool LargeText();
void SetLargeText(bool on);

bool Assist();
void SetAssist(bool on);

}  // namespace settings

#pragma once
// One sound player: one clip on one audio source, on a node of its own under the
// sound container. A busy player is shown, a free one hidden. A clip that does not
// loop frees its player by itself after the clip's length; a looping clip keeps it
// busy until Stop.
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "presentation/SoundType.h"

namespace engine {
class AudioSource;
}

class SoundWrapper : public engine::Behaviour {
public:
    SoundType type = SoundType::Vrl_bgm_title;
    bool isUse = false;                     // busy: playing, or waiting to play
    engine::AudioClipPtr clip;              // null when the clip is missing: plays nothing
    int customerType = 0;                   // for voices; 0 otherwise
    engine::AudioSource* source = nullptr;  // made on the first play
    engine::RoutineHandle startWait;        // the delayed start of WaitPlay
    engine::RoutineHandle endWait;          // frees the player after the clip's length

    // Plays the clip from its start.
    void Play(float volume, bool loop);
    // As Play, but the clip starts after `wait` seconds; the player is busy at once,
    // and the end of a clip that does not loop is counted from now.
    void WaitPlay(float volume, bool loop, float wait);
    // Stops the clip and any wait, frees and hides the player.
    void Stop();
    // Pauses the audio source only; the player stays busy.
    void Pause();
    // Changes the level of what is playing (the grill's sizzle follows its plates).
    void SetVolume(float volume);

    // The clip's length in seconds; 0 for a missing clip.
    float ClipLength() const;

private:
    void Prepare(float volume, bool loop);
    // Stops the delayed start and the end wait, if either is running.
    void StopWaits();
    engine::Routine EndWait(float seconds);
    engine::Routine StartWait(float seconds);
};

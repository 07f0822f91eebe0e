#pragma once
// Plays one clip at a time through the world's audio device (the mixer in a window,
// a silent device that keeps time without one). Stopping, pausing and the volume
// reach the voice that is playing; deactivating or destroying the node stops it.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Services.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);  // 0..1
    bool mute() const { return mute_; }
    void SetMute(bool m);
    // Loads through the world's resources; a missing clip leaves none (one log line).
    void SetClip(const std::string& path);

    void Play();  // from the start; nothing (and no error) without a clip
    void Stop();
    void Pause();
    void UnPause();
    // Starts the clip once on a voice of its own, not stopping the current clip.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);
    bool isPlaying();
    bool paused() const { return paused_; }
    float clipLength() const { return clip ? clip->length : 0; }

    bool ReadTemplate(const nlohmann::json& j);
    void OnEnable() override;  // plays when playOnAwake
    void OnDisable() override;
    void OnDestroy() override;

private:
    IAudioDevice* Device() const;
    float EffectiveVolume() const { return mute_ ? 0.f : volume_; }
    int voice_ = 0;
    float volume_ = 1;
    bool mute_ = false;
    bool paused_ = false;
};

}  // namespace engine

/*
 * Plays one clip at a time on the world's audio device and keeps the returned voice id in voice_,
 * where 0 means no voice is held. Play stores the id, the volume and mute setters and the pause
 * calls use it to reach the sound in progress, and Stop clears it. OnEnable, OnDisable and
 * OnDestroy tie the sound to the node's life, while ReadTemplate fills the settings from JSON.
 */
#include "platform/engine/AudioSource.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {

// A source that is not on a node yet falls back to the current world; with neither, the result is
// null and callers must check it.
IAudioDevice* AudioSource::Device() const {
    World* w = world() ? world() : World::CurrentOrNull();
    return w ? &w->audio() : nullptr;
}

void AudioSource::SetVolume(float v) {
    volume_ = Clamp01(v);
    if (auto* d = Device(); d && voice_) d->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (auto* d = Device(); d && voice_) d->SetVolume(voice_, EffectiveVolume());
}

void AudioSource::SetClip(const std::string& path) {
    World* w = world() ? world() : World::CurrentOrNull();
    clip = w && !path.empty() ? w->resources.LoadAudioClip(path) : nullptr;
}

void AudioSource::Play() {
    // Stops first, even when no clip is set, because overwriting voice_ would lose the only handle
    // to the old sound; this also clears paused_.
    Stop();
    auto* d = Device();
    if (!clip || !d) return;
    voice_ = d->Play(AudioClipInfo{clip->path, clip->file, clip->length}, EffectiveVolume(), loop);
}

void AudioSource::Stop() {
    if (auto* d = Device(); d && voice_) d->Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_ || !voice_) return;
    if (auto* d = Device()) d->Pause(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_ || !voice_) return;
    if (auto* d = Device()) d->Pause(voice_, false);
    paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    auto* d = Device();
    if (!c || !d) return;
    // The voice id is dropped, so Stop, Pause and later volume changes don't reach this sound.
    // Volume 0.5 with scale 0.5 starts it at 0.25.
    d->Play(AudioClipInfo{c->path, c->file, c->length}, EffectiveVolume() * Clamp01(volumeScale), false);
}

bool AudioSource::isPlaying() {
    // A paused source reports false but keeps its voice, so UnPause can still resume it.
    if (!voice_ || paused_) return false;
    auto* d = Device();
    if (d && d->IsPlaying(voice_)) return true;
    voice_ = 0;  // the clip ran out
    return false;
}

bool AudioSource::ReadTemplate(const nlohmann::json& j) {
    bool ok = true;
    // A value of the wrong type is logged and its field left as it was; the remaining keys are
    // still read, and the final result is false.
    auto bad = [&](const char* key, const char* what) {
        Log::Warning(std::string("AudioSource.") + key + " should be " + what);
        ok = false;
    };
    if (auto it = j.find("clip"); it != j.end()) {
        if (it->is_string())
            SetClip(it->get<std::string>());
        else
            bad("clip", "a sound path");
    }
    if (auto it = j.find("volume"); it != j.end()) {
        if (it->is_number())
            SetVolume(it->get<float>());
        else
            bad("volume", "a number");
    }
    for (auto [key, field] :
         {std::pair{"loop", &loop}, std::pair{"mute", &mute_}, std::pair{"playOnAwake", &playOnAwake}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (it->is_boolean())
            *field = it->get<bool>();
        else
            bad(key, "true or false");
    }
    return ok;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine

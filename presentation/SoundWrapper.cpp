#include "presentation/SoundWrapper.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/Node.h"

float SoundWrapper::ClipLength() const { return clip ? clip->length : 0.f; }

void SoundWrapper::StopWaits() {
    if (startWait) {
        StopRoutine(startWait);
        startWait = {};
    }
    if (endWait) {
        StopRoutine(endWait);
        endWait = {};
    }
}

void SoundWrapper::Prepare(float volume, bool loop) {
    node()->SetActive(true);
    if (!source) source = node()->AddComponent<engine::AudioSource>();
    source->Stop();
    // A player is only handed out when free, but a stale wait must never start or
    // free it behind the new sound's back.
    StopWaits();
    source->clip = clip;  // a missing clip plays nothing
    source->SetVolume(volume);
    source->loop = loop;
    isUse = true;
}

void SoundWrapper::Play(float volume, bool loop) {
    Prepare(volume, loop);
    source->Play();
    if (!loop) endWait = StartRoutine(EndWait(ClipLength()));
}

void SoundWrapper::WaitPlay(float volume, bool loop, float wait) {
    Prepare(volume, loop);
    if (wait > 0)
        startWait = StartRoutine(StartWait(wait));
    else
        source->Play();
    // The player stays busy until the delayed clip has played to its end, so it is
    // neither handed out again nor hidden while it still sounds.
    if (!loop) endWait = StartRoutine(EndWait((wait > 0 ? wait : 0.f) + ClipLength()));
}

void SoundWrapper::Stop() {
    if (source) source->Stop();
    StopWaits();
    isUse = false;
    node()->SetActive(false);
}

void SoundWrapper::Pause() {
    if (source) source->Pause();
}

void SoundWrapper::SetVolume(float volume) {
    if (source) source->SetVolume(volume);
}

engine::Routine SoundWrapper::StartWait(float seconds) {
    co_await engine::WaitSeconds{seconds};
    startWait = {};
    source->Play();
}

engine::Routine SoundWrapper::EndWait(float seconds) {
    co_await engine::WaitSeconds{seconds};
    isUse = false;
    endWait = {};
    node()->SetActive(false);
}

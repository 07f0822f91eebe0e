#include "presentation/SoundWrapper.h"

#include "platform/engine/Node.h"
#include "platform/engine/World.h"

float SoundWrapper::ClipLength() const { return clip ? clip->length : 0.f; }

void SoundWrapper::StartSource() {
    StopSource();
    if (!clip) return;  // a missing clip plays nothing
    engine::AudioClipInfo info{clip->path, clip->file, clip->length};
    voice_ = engine::World::Current().audio().Play(info, volume_, loop_);
}

void SoundWrapper::StopSource() {
    if (voice_) engine::World::Current().audio().Stop(voice_);
    voice_ = 0;
}

void SoundWrapper::Prepare(float volume, bool loop) {
    node()->SetActive(true);
    StopSource();
    // A player is only handed out when free, but a stale wait must never start or
    // free it behind the new sound's back.
    if (startWait) { StopRoutine(startWait); startWait = {}; }
    if (endWait) { StopRoutine(endWait); endWait = {}; }
    volume_ = volume;
    loop_ = loop;
    isUse = true;
}

void SoundWrapper::Play(float volume, bool loop) {
    Prepare(volume, loop);
    StartSource();
    if (!loop) endWait = StartRoutine(EndWait(ClipLength()));
}

void SoundWrapper::WaitPlay(float volume, bool loop, float wait) {
    Prepare(volume, loop);
    if (wait > 0)
        startWait = StartRoutine(StartWait(wait));
    else
        StartSource();
    // The player stays busy until the delayed clip has played to its end, so it is
    // neither handed out again nor hidden while still sounding.
    if (!loop) endWait = StartRoutine(EndWait((wait > 0 ? wait : 0.f) + ClipLength()));
}

void SoundWrapper::Stop() {
    StopSource();
    if (startWait) { StopRoutine(startWait); startWait = {}; }
    if (endWait) { StopRoutine(endWait); endWait = {}; }
    isUse = false;
    node()->SetActive(false);
}

void SoundWrapper::Pause() {
    if (voice_) engine::World::Current().audio().Pause(voice_, true);
}

engine::Routine SoundWrapper::StartWait(float seconds) {
    co_await engine::WaitSeconds{seconds};
    startWait = {};
    StartSource();
}

engine::Routine SoundWrapper::EndWait(float seconds) {
    co_await engine::WaitSeconds{seconds};
    isUse = false;
    endWait = {};
    voice_ = 0;  // the clip has ended on its own
    node()->SetActive(false);
}

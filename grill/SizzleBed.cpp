#include "grill/SizzleBed.h"

#include <algorithm>

#include "presentation/SoundContainer.h"
#include "presentation/SoundWrapper.h"

float SizzleBed::Level(int cooking) {
    if (cooking <= 0) return 0.f;
    return std::min(1.f, 0.6f + 0.1f * static_cast<float>(cooking - 1));
}

void SizzleBed::Update(int cooking, float dt) {
    // A scene change or StopAllSound may have freed the player behind our back.
    if (player_ && !player_->isUse) player_ = nullptr;
    float target = Level(cooking);
    float step = kFadeRate * std::max(dt, 0.f);
    level_ = level_ < target ? std::min(target, level_ + step) : std::max(target, level_ - step);
    if (level_ <= 0.f) {
        Stop();
        return;
    }
    auto& sounds = SoundContainer::Singleton();
    if (!player_) {
        auto chain = sounds.PlaySoundChain({SoundType::Vrl_Effect_Meat_Sizzle});
        player_ = chain.empty() ? nullptr : chain.front();
        applied_ = -1;
    }
    // Only a change reaches the device (it takes the mixer's lock).
    float volume = SoundContainer::Volume(SoundType::Vrl_Effect_Meat_Sizzle) * level_;
    if (player_ && volume != applied_) {
        player_->SetVolume(volume);
        applied_ = volume;
    }
}

void SizzleBed::Stop() {
    level_ = 0;
    if (player_) SoundContainer::Singleton().StopSound(player_);
    player_ = nullptr;
}

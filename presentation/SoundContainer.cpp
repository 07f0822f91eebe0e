#include "presentation/SoundContainer.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "presentation/Settings.h"
#include "presentation/SoundWrapper.h"
#include "profile/My.h"

namespace {

// The two volumes of the options popup, 0..1 (an older "off" switch reads 0).
struct SoundOptions {
    float music = 1;
    float effect = 1;
};

SoundOptions ReadOptions() {
    return SoundOptions{static_cast<float>(settings::MusicVolume()) / 100.f,
                        static_cast<float>(settings::EffectVolume()) / 100.f};
}

// Clips come from the world's resource cache: loaded once by name, kept for the run.
engine::AudioClipPtr LoadClip(const std::string& name) {
    return engine::World::Current().resources.LoadAudioClip("Sound/" + name);
}

}  // namespace

SoundContainer& SoundContainer::Singleton() {
    auto& w = engine::World::Current();
    if (auto* c = w.slots.Find<SoundContainer>(); c && !c->node()->destroyed()) return *c;
    auto* made = w.persistentRoot().AddChild("SoundContainer")->AddComponent<SoundContainer>();
    w.slots.Bind(made);
    return *made;
}

bool SoundContainer::isLoop(SoundType type) {
    switch (type) {
        // The title loops too: a first-time player may read the terms for minutes.
        case SoundType::Vrl_bgm_title:
        case SoundType::Vrl_bgm_MainScreen:
        case SoundType::Vrl_bgm_GamePlay:
        case SoundType::Vrl_bgm_Temple:
        case SoundType::Vrl_Effect_Meat_Sizzle:
            return true;
        default:
            return false;
    }
}

float SoundContainer::Volume(SoundType type) {
    SoundOptions o = ReadOptions();
    auto music = [&](float v) { return o.music * v; };
    auto effect = [&](float v) { return o.effect * v; };
    switch (type) {
        case SoundType::Vrl_bgm_title:
            return music(0.5f);
        case SoundType::Vrl_bgm_MainScreen:
            return music(0.5f);
        case SoundType::Vrl_bgm_GamePlay:
            return music(0.2f);
        // The results jingle answers to the effect switch, like the shift's effects.
        case SoundType::Vrl_bgm_GameResult:
            return effect(0.5f);
        case SoundType::Vrl_bgm_Temple:
            return music(0.5f);
        case SoundType::Vrl_Effect_BtnTouch:
            return effect(0.5f);
        case SoundType::Vrl_Effect_Meat_Place:
            return effect(0.2f);
        case SoundType::Vrl_Effect_Meat_Sizzle:
            return effect(0.2f);
        case SoundType::Vrl_Effect_Meat_Turn:
            return effect(0.2f);
        case SoundType::Vrl_Effect_offering:
            return effect(0.5f);
        case SoundType::Vrl_Effect_Start:
            return effect(0.5f);
        // Cues heard over a busy grill, made quiet in their clips already.
        case SoundType::Vrl_Effect_Meat_Burnt:
        case SoundType::Vrl_Effect_Tray_Full:
        case SoundType::Vrl_Effect_Order_Lack:
            return effect(0.5f);
        case SoundType::Service_Rare:
        case SoundType::Service_Medium:
        case SoundType::Service_Welldone:
        case SoundType::Service_Good:
        case SoundType::Service_Bad:
            return effect(0.5f);
    }
    return 0.2f;
}

void SoundContainer::ApplyVolumes() {
    for (auto& [type, players] : soundDic) {
        // The grill's sizzle follows its plates and sets its own level every frame.
        if (type == SoundType::Vrl_Effect_Meat_Sizzle) continue;
        for (SoundWrapper* p : players)
            if (p->isUse) p->SetVolume(Volume(type));
    }
}

std::string SoundContainer::ClipName(SoundType type) { return Define::SoundTypeName(type); }

std::string SoundContainer::VoiceClipName(int customerType, SoundType type) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", customerType);
    return std::string(digits) + "_" + Define::SoundTypeName(type);
}

SoundWrapper* SoundContainer::CreatePlayer(SoundType type, const std::string& name, int customerType) {
    engine::Node* n = node()->AddChild(name);
    auto* p = n->AddComponent<SoundWrapper>();
    p->type = type;
    p->customerType = customerType;
    p->clip = LoadClip(name);
    n->SetActive(false);  // free players are hidden
    soundDic[type].push_back(p);
    return p;
}

SoundWrapper* SoundContainer::FindPlayer(SoundType type) {
    if (auto it = soundDic.find(type); it != soundDic.end())
        for (SoundWrapper* p : it->second)
            if (!p->isUse) return p;
    return CreatePlayer(type, ClipName(type), 0);
}

void SoundContainer::PlaySound(SoundType type) { FindPlayer(type)->Play(Volume(type), isLoop(type)); }

std::vector<SoundWrapper*> SoundContainer::PlaySoundChain(const std::vector<SoundType>& types) {
    std::vector<SoundWrapper*> players;
    players.reserve(types.size());
    float wait = 0;
    for (SoundType t : types) {
        SoundWrapper* p = FindPlayer(t);
        p->WaitPlay(Volume(t), isLoop(t), wait);
        // Each sound waits for the one just before it, not for the whole chain so far.
        wait = p->ClipLength();
        players.push_back(p);
    }
    return players;
}

SoundWrapper* SoundContainer::PlayVoice(int customerType, SoundType soundType) {
    SoundWrapper* player = nullptr;
    if (auto it = soundDic.find(soundType); it != soundDic.end())
        for (SoundWrapper* p : it->second)
            if (!p->isUse && p->customerType == customerType) {
                player = p;
                break;
            }
    if (!player) player = CreatePlayer(soundType, VoiceClipName(customerType, soundType), customerType);
    player->Play(Volume(soundType), isLoop(soundType));
    return player;
}

void SoundContainer::StopSound(SoundWrapper* player) {
    if (!player) return;
    auto it = soundDic.find(player->type);
    if (it == soundDic.end()) return;
    for (SoundWrapper* p : it->second)
        if (p == player) {
            p->Stop();
            return;
        }
}

void SoundContainer::StopSound(const std::vector<SoundWrapper*>& players) {
    for (SoundWrapper* p : players) StopSound(p);
}

void SoundContainer::StopAllSound() {
    for (auto& [type, list] : soundDic)
        for (SoundWrapper* p : list)
            if (p->isUse) p->Stop();
}

void SoundContainer::StopBGM() {
    static constexpr SoundType kOrder[] = {SoundType::Vrl_bgm_GamePlay, SoundType::Vrl_bgm_GameResult,
                                           SoundType::Vrl_bgm_MainScreen, SoundType::Vrl_bgm_Temple,
                                           SoundType::Vrl_bgm_title};
    for (SoundType t : kOrder) {
        auto it = soundDic.find(t);
        if (it == soundDic.end() || it->second.empty()) continue;
        it->second.front()->Stop();
        // A piece started while the music was switched off keeps looping silently on
        // the first player; switching the music back on then plays it on a second
        // one. Stopping only the first would leave the audible one running after the
        // player switched the music off again, so every busy player of the type stops.
        for (SoundWrapper* p : it->second)
            if (p->isUse) p->Stop();
    }
}

#pragma once
// Every piece of music, effect and voice goes through the sound container: one
// object under the persistent root that keeps a pool of players per sound type,
// reuses the first free one or makes another, picks the volume from the player's
// music and effect options, and loops exactly the music of the title, the lobby, the
// shift and the temple, and the sizzle.
//
//   SoundContainer::Singleton().PlaySound(SoundType::Vrl_Effect_BtnTouch);
//   auto chain = SoundContainer::Singleton().PlaySoundChain(
//       {SoundType::Vrl_Effect_Meat_Turn, SoundType::Vrl_Effect_offering});
//   ...
//   SoundContainer::Singleton().StopSound(chain);  // stops what still sounds
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "presentation/SoundType.h"

class SoundWrapper;

class SoundContainer : public engine::Behaviour {
public:
    // The container of the current world: made on first use as the node
    // "SoundContainer" under the persistent root, so it survives scene changes.
    static SoundContainer& Singleton();

    // Players by type, in the order they were made. Players are never destroyed.
    std::map<SoundType, std::vector<SoundWrapper*>> soundDic;

    // Plays one sound of `type` on the first free player of its pool.
    void PlaySound(SoundType type);
    // Plays the sounds one after another: each later sound starts after the length
    // of the clip just before it. Returns the players in chain order; keep them to
    // stop a looping tail (the sizzle) later.
    std::vector<SoundWrapper*> PlaySoundChain(const std::vector<SoundType>& types);
    // Plays the voice line `soundType` of customer type `customerType`
    // (clip "{customerType:00}_{name}").
    SoundWrapper* PlayVoice(int customerType, SoundType soundType);

    // Stops a player got from this container; a null or unknown player is ignored.
    void StopSound(SoundWrapper* player);
    void StopSound(const std::vector<SoundWrapper*>& players);
    // Stops every busy player of every type.
    void StopAllSound();
    // Stops the music: shift, results, lobby, temple and title, in that order; every
    // busy player of those types, not only the first.
    void StopBGM();
    // Sets what plays now to the volumes in force (after the options changed them).
    void ApplyVolumes();

    // The loop and volume columns of the sound table.
    static bool isLoop(SoundType type);
    static float Volume(SoundType type);

    // The clip name of a plain sound, and of a customer's voice ("03_Service_Rare").
    static std::string ClipName(SoundType type);
    static std::string VoiceClipName(int customerType, SoundType type);

private:
    SoundWrapper* FindPlayer(SoundType type);
    SoundWrapper* CreatePlayer(SoundType type, const std::string& name, int customerType);
};

/*
 * Turns a sound type into the text SoundContainer builds its clip and node names from, and tells
 * music and voices apart by their number ranges.
 */
#include "presentation/SoundType.h"

namespace Define {

// The switch has no default label, so a compiler that checks enum switches can point out a new
// type that has no name here.
std::string SoundTypeName(SoundType type) {
    switch (type) {
        case SoundType::Vrl_bgm_title:
            return "Vrl_bgm_title";
        case SoundType::Vrl_bgm_MainScreen:
            return "Vrl_bgm_MainScreen";
        case SoundType::Vrl_bgm_GamePlay:
            return "Vrl_bgm_GamePlay";
        case SoundType::Vrl_bgm_GameResult:
            return "Vrl_bgm_GameResult";
        case SoundType::Vrl_bgm_Temple:
            return "Vrl_bgm_Temple";
        case SoundType::Vrl_Effect_BtnTouch:
            return "Vrl_Effect_BtnTouch";
        case SoundType::Vrl_Effect_Meat_Place:
            return "Vrl_Effect_Meat_Place";
        case SoundType::Vrl_Effect_Meat_Sizzle:
            return "Vrl_Effect_Meat_Sizzle";
        case SoundType::Vrl_Effect_Meat_Turn:
            return "Vrl_Effect_Meat_Turn";
        case SoundType::Vrl_Effect_offering:
            return "Vrl_Effect_offering";
        case SoundType::Vrl_Effect_Start:
            return "Vrl_Effect_Start";
        case SoundType::Vrl_Effect_Meat_Burnt:
            return "Vrl_Effect_Meat_Burnt";
        case SoundType::Vrl_Effect_Tray_Full:
            return "Vrl_Effect_Tray_Full";
        case SoundType::Vrl_Effect_Order_Lack:
            return "Vrl_Effect_Order_Lack";
        case SoundType::Service_Rare:
            return "Service_Rare";
        case SoundType::Service_Medium:
            return "Service_Medium";
        case SoundType::Service_Welldone:
            return "Service_Welldone";
        case SoundType::Service_Good:
            return "Service_Good";
        case SoundType::Service_Bad:
            return "Service_Bad";
    }
    // Reached by a number no enumerator has: Service_Rare + 7 gives "207", and as the voice of
    // customer type 3 that becomes "03_207".
    return std::to_string(static_cast<int>(type));
}

// Relies on the music being numbered 0 to 4 without gaps, so a piece numbered 5 needs a wider
// bound. Vrl_bgm_GameResult (3) counts as music here, although SoundContainer::Volume ties it to
// the effect switch.
bool IsMusic(SoundType type) {
    int v = static_cast<int>(type);
    return v >= 0 && v <= 4;
}

// Service_Bad, 204, is the last voice; 205 gives false.
bool IsVoice(SoundType type) {
    int v = static_cast<int>(type);
    return v >= 200 && v <= 204;
}

}  // namespace Define

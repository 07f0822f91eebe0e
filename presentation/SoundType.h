#pragma once
// The sounds of the game. The clip of a type is the sound resource of the same
// name ("Sound/" + name); a customer voice adds the customer type in front
// ("03_Service_Rare"). Values are stored nowhere, but the voice of an order is
// reached by arithmetic (Service_Rare + doneness index), so the numbers stay fixed.
#include <string>

namespace Define {

enum class SoundType : int {
    // music
    Vrl_bgm_title = 0,
    Vrl_bgm_MainScreen = 1,
    Vrl_bgm_GamePlay = 2,
    Vrl_bgm_GameResult = 3,
    Vrl_bgm_Temple = 4,
    // effects
    Vrl_Effect_BtnTouch = 100,
    Vrl_Effect_Meat_Place = 101,
    Vrl_Effect_Meat_Sizzle = 102,
    Vrl_Effect_Meat_Turn = 103,
    Vrl_Effect_offering = 104,
    Vrl_Effect_Start = 105,
    // cues of the shift: a piece burns, a full store refuses a piece, the stores
    // cannot fill the order of the guest that was tapped
    Vrl_Effect_Meat_Burnt = 106,
    Vrl_Effect_Tray_Full = 107,
    Vrl_Effect_Order_Lack = 108,
    // customer voices (one clip per customer type)
    Service_Rare = 200,
    Service_Medium = 201,
    Service_Welldone = 202,
    Service_Good = 203,
    Service_Bad = 204,
};

// The type's name as the game writes it; a value outside the table is written as
// its number, so a bad value still names a (missing) clip instead of a wrong one.
std::string SoundTypeName(SoundType type);

// Whether the type is one of the five pieces of music.
bool IsMusic(SoundType type);

// Whether the type is a customer voice (its clip carries the customer type).
bool IsVoice(SoundType type);

// Every named type, in table order.
inline constexpr SoundType kAllSoundTypes[] = {
    SoundType::Vrl_bgm_title,         SoundType::Vrl_bgm_MainScreen,     SoundType::Vrl_bgm_GamePlay,
    SoundType::Vrl_bgm_GameResult,    SoundType::Vrl_bgm_Temple,         SoundType::Vrl_Effect_BtnTouch,
    SoundType::Vrl_Effect_Meat_Place, SoundType::Vrl_Effect_Meat_Sizzle, SoundType::Vrl_Effect_Meat_Turn,
    SoundType::Vrl_Effect_offering,   SoundType::Vrl_Effect_Start,       SoundType::Vrl_Effect_Meat_Burnt,
    SoundType::Vrl_Effect_Tray_Full,  SoundType::Vrl_Effect_Order_Lack,  SoundType::Service_Rare,
    SoundType::Service_Medium,        SoundType::Service_Welldone,       SoundType::Service_Good,
    SoundType::Service_Bad,
};

}  // namespace Define

using Define::SoundType;

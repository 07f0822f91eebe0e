#pragma once
// Doneness of a piece on the grill. The store, order and voice index of a doneness
// is its value minus 2: 0 rare, 1 medium, 2 well done.
namespace Define {
enum class MeatState { None = 0, Raw = 1, Rare = 2, Medium = 3, WellDone = 4, OverCooked = 5 };
enum class AutoState { None = 0, Rare = 1, Medium = 2, WellDone = 3 };
enum class MeatAniState { Rare = 0, Medium = 1, WellDone = 2 };
enum class CustomerAniState { Normal = 0, Angry = 1 };
const char* MeatStateName(MeatState s);
}  // namespace Define

#pragma once
// Money, rubies, stock, items and progress are 32-bit counts in the save record. Every
// sum into one goes through AddClamped: past the top it stays at the top (and past the
// bottom at the bottom) instead of wrapping round to a nonsense balance.
#include <algorithm>
#include <climits>

namespace Info {

constexpr int AddClamped(int a, long long b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

}  // namespace Info

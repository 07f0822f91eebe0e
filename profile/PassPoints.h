#pragma once
// The points each pass row needs, in row order: type 0 the daily pass, 1 the quest
// pass. The save record's pass checks read the pass tables only through this.
#include <vector>

namespace Info {

std::vector<int> PassRowPoints(int type);

}  // namespace Info

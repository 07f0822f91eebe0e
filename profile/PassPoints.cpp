#include "profile/PassPoints.h"

namespace Info {

// The pass tables are not loaded yet: no rows, so nothing is ever ready to claim.
std::vector<int> PassRowPoints(int /*type*/) { return {}; }

}  // namespace Info

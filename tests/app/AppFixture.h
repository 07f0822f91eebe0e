#pragma once
// Shared bits of the start-up and popup tests: where this folder's fixtures are, and
// a harness started on a given scene with them on the resource path.
#include <string>

#include "support/GameHarness.h"

namespace apptest {

inline std::string Fixture(const std::string& name) {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/fixtures/" + name;
}

inline zt::HarnessOptions On(const std::string& scene, std::string locale = "en_US") {
    zt::HarnessOptions o;
    o.firstScene = scene;
    o.locale = std::move(locale);
    o.extraResourceRoots = {Fixture("popups")};
    return o;
}

}  // namespace apptest

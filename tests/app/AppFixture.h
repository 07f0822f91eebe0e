#pragma once
// Shared bits of the start-up and popup tests: where this folder's fixtures are, and
// a harness started on a given scene with them on the resource path.
#include <memory>
#include <string>

#include "app/ExternalLinks.h"
#include "support/GameHarness.h"

namespace apptest {

inline std::string Fixture(const std::string& name) {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/fixtures/" + name;
}

// Every outside address given, as a build that sets them all.
inline ExternalLinks AllLinks() {
    ExternalLinks l;
    l.terms = "https://links.test/terms";
    l.privacy = "https://links.test/privacy";
    l.social = "https://links.test/community";
    l.project = "https://links.test/rate";
    l.maker = "https://links.test/games";
    l.gamePrefix = "https://links.test/game/";
    l.points = "https://links.test/points";
    return l;
}
inline ExternalLinks NoLinks() {
    ExternalLinks l;
    l = {};
    return l;
}
inline std::shared_ptr<const ExternalLinks> Given(ExternalLinks l) {
    return std::make_shared<const ExternalLinks>(std::move(l));
}

// A harness on `scene`, in a build that gives every outside address.
inline zt::HarnessOptions On(const std::string& scene, std::string locale = "en_US") {
    zt::HarnessOptions o;
    o.firstScene = scene;
    o.locale = std::move(locale);
    o.extraResourceRoots = {Fixture("popups")};
    o.links = Given(AllLinks());
    return o;
}

}  // namespace apptest

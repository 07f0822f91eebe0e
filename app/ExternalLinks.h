#pragma once
// The outside addresses the game may open, as the build set them. An empty address is
// not configured, and whatever would open it is not shown: the game never opens a
// page nobody set up. Kept per world so a test can set them as another build would.
#include <string>

struct ExternalLinks {
    std::string terms, privacy;  // the shipped texts' pages on the web (optional)
    std::string social;          // the community page (options)
    std::string project;         // where players rate the game (review popup)
    std::string maker;           // the maker's page of all its games (other-games panel)
    std::string gamePrefix;      // one game's page, its package id follows
    std::string points;          // the player-points page

    ExternalLinks();  // from the build settings
    static ExternalLinks& Singleton();
    // Nothing of the other-games panel can open a page.
    bool NoOtherGames() const { return maker.empty() && gamePrefix.empty() && points.empty(); }
};

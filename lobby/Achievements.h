#pragma once
// The six repeatable achievements. Five count game events kept in the save record;
// the sixth counts this run's play time (GameManager::adTime). A ready one pays its
// reward and starts the next cycle with what it counted beyond the goal.
#include <string>

#include "app/Rewards.h"

namespace achievements {

constexpr int kCount = 6;
constexpr int kPlayTime = 5;           // the play-time achievement
constexpr int kPlayTimeSeconds = 600;  // its goal: ten minutes

using Reward = rewards::Kind;

struct Achievement {
    int goal = 0;
    Reward reward = Reward::Rubies;
    int amount = 0;
};

const Achievement& Get(int index);
// The counter as the box shows it (seconds of play for the play-time achievement).
int Counter(int index);
bool IsReady(int index);
bool AnyReady();  // the tab's dot
// The progress text: "130 / 100", or "03.07 min / 10  min" for play time.
std::string ProgressText(int index);
// Takes a ready achievement's reward: pays, carries the excess into the next cycle,
// reports and stores. Answers the message key: "Achiev_Text_6" paid, "Achiev_Text_7"
// not ready (nothing paid).
std::string Take(int index);

}  // namespace achievements

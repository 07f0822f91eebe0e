// Not a figure: the lobby's quest page as a new player meets it (the story, picture by
// picture), then the quest face: a quest under way, a cleared one with its reward
// button, the message after taking the reward, and the longest quest text:
//   bench_quest_screens OUT_DIR WIDTH HEIGHT LOCALE [QUEST...]   (for example: /tmp/q 540 960 de_DE)
// Quest numbers after the locale are drawn as well (long titles of one language).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScreenTool.h"
#include "app/QuestLink.h"
#include "lobby/QuestPage.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"
#include "profile/Chef_Save_Item.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_quest_screens OUT_DIR WIDTH HEIGHT LOCALE [QUEST...]\n");
        return 2;
    }
    benchgame::ScreenTool tool("bench_quest_screens", argv);
    auto& g = tool.game();
    auto shot = [&](const std::string& name) { tool.Shot(name); };
    auto tap = [&](const std::string& path) { tool.Tap(path, 0.2); };
    tool.ToLobby();
    // The lobby opens on the quest page.
    const std::string panel = "Canvas/PageView/content/page_2/QuestPage/";
    const std::string story = panel + "tutorial_Box";
    shot("story-1");
    for (int step = 2; step <= 9; ++step) {
        tap(story);
        if (step == 5 || step == 6 || step == 9) shot("story-" + std::to_string(step));
    }
    tap(story);
    g.StepSeconds(0.5);
    shot("quest");
    auto* page = g.world().sceneRoot().GetComponentInChildren<lobby::QuestPage>();
    if (!page) return 1;
    auto& save = Info::Chef_Save_Item::Singleton();
    auto& quest = QuestLink::Singleton();
    save.quest_Current_Count = quest.shown().nQuest_Goal_Count;
    page->Refresh();
    g.StepSeconds(0.2);
    shot("quest-clear");
    tap(panel + "quest_Main_Box/reward_Button");
    shot("quest-reward");
    // Quest 413 (use any item) has the longest story of the chain; 60 builds at the
    // temple, 19 is a one-shift record.
    std::vector<int> levels{413, 60, 19};
    for (int i = 5; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
    for (int level : levels) {
        save.quest_Current_Level = level;
        save.quest_Current_Count = 0;
        page->Refresh();
        g.StepSeconds(2);
        shot("quest-" + std::to_string(level));
    }
    std::printf("%s*.png\n", tool.stem().c_str());
    return 0;
}

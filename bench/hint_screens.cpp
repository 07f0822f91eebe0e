// Not a figure: the first shift's hints drawn offscreen at a given size and language,
// one picture per hint as a new player meets them (doing what each one points at):
//   bench_hint_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 540 960 ja_JP)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "ScreenTool.h"
#include "app/UIManager.h"
#include "grill/InGame.h"
#include "grill/PlateItem.h"
#include "grill/PlateSystem.h"
#include "grill/ShiftHints.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_hint_screens OUT_DIR WIDTH HEIGHT LOCALE\n");
        return 2;
    }
    benchgame::ScreenTool tool("bench_hint_screens", argv, "hint-");
    auto& g = tool.game();
    tool.ToLobby();
    tool.ReadyToStart();
    tool.Tap("Canvas/start_Button", 2);  // the shift, with its hints on
    engine::Node* node = g.Find("Canvas/ShiftHints");
    ShiftHints* hints = node ? node->GetComponent<ShiftHints>() : nullptr;
    if (!hints) return 1;
    static const char* const kNames[] = {"", "lay", "turn", "", "takeoff", "", "", "", "serve"};
    std::set<int> shot;
    for (int frame = 0; frame < 60 * 40 && shot.size() < 5; ++frame) {
        g.StepFrames(1);
        int shown = hints->shown();
        // A second into each hint: the hand has moved in and the line is placed.
        if (shown && !shot.count(shown)) {
            g.StepFrames(40);
            std::string name = shown == ShiftHints::Hearts ? "hearts" : kNames[shown];
            if (!g.world().renderer()->SaveScreenshot(tool.stem() + name + ".png")) return 1;
            shot.insert(shown);
            std::printf("%s%s.png\n", tool.stem().c_str(), name.c_str());
        }
        if (frame % 30) continue;
        shown = hints->shown();
        if (shown && shown != ShiftHints::Hearts) {
            g.Tap(hints->target()->Path());
        } else if (auto* rack = PlateSystem::Singleton()) {
            for (PlateItem* p : rack->plateItemList)
                if (p->node()->activeInHierarchy() && p->noticeShown() && !p->isLock) {
                    p->OnClickPlate(true);
                    break;
                }
        }
    }
    return shot.size() == 5 ? 0 : 1;
}

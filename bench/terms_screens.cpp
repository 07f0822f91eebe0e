// Not a figure: the terms and the privacy text as the game shows them, drawn offscreen
// at a given size and language, as PNG pictures:
//   bench_terms_screens OUT_DIR WIDTH HEIGHT LOCALE      (for example: /tmp/s 1080 1920 ko_KR)
#include <cstdio>

#include "ScreenTool.h"
#include "app/TermsText_Popup.h"
#include "app/UIManager.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_terms_screens OUT_DIR WIDTH HEIGHT LOCALE\n");
        return 2;
    }
    benchgame::ScreenTool tool("bench_terms_screens", argv, "terms-");
    auto& g = tool.game();
    g.StepSeconds(5);
    engine::World::SetCurrent(&g.world());
    UIManager::Singleton().Open(TermsText_Popup::kClassName, {TermsText_Popup::Document::Terms});
    g.StepSeconds(0.6);
    tool.Shot("terms");
    UIManager::Singleton().Close();
    UIManager::Singleton().Open(TermsText_Popup::kClassName, {TermsText_Popup::Document::Privacy});
    g.StepSeconds(0.6);
    tool.Shot("privacy");
    return 0;
}

// The floor of start-up: SDL opens a window of the game's size, presents one
// frame and exits. Nothing of the game is loaded.
// With `--idle SECONDS` it stays open that long, waiting on events as the game's
// window does when nothing moves: the floor of idle CPU and of memory.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    double idleSeconds = 0;
    if (argc == 3 && std::strcmp(argv[1], "--idle") == 0) idleSeconds = std::atof(argv[2]);
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("Zindorra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0x1c, 0x13, 0x0f, 0xff);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(idleSeconds * 1000);
    for (bool quit = false; !quit && SDL_GetTicks64() < end;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100) && e.type == SDL_QUIT) quit = true;
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

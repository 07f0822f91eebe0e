// Start-up to the first presented frame, against its floor, in one run:
//   (a) bench_bare_window: a bare SDL program that opens the same window, finds and
//       opens the game's CJK face, draws one line of text, presents it and exits;
//   (b) the game: `zindorra --frames 1`, which presents its first frame and exits.
// Both are timed on the display given (DISPLAY, Xvfb is fine) and again with SDL's
// offscreen video driver (software drawing, no window system). The programs run in
// turns (a b a b …) so a machine that speeds up or slows down during the run moves
// both alike. Prints the median, min and max of each in milliseconds.
// Usage: bench_startup [RUNS] (default 15). Under Xvfb also set
// SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Wall milliseconds from fork to reaping, or a negative value when it failed.
double RunOnce(const std::vector<std::string>& args, int& exitCode, bool offscreen) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Quiet children: the figures are the output.
        std::FILE* devnull = std::fopen("/dev/null", "w");
        if (devnull) {
            dup2(fileno(devnull), 1);
            dup2(fileno(devnull), 2);
        }
        if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    auto t1 = std::chrono::steady_clock::now();
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void Print(const char* name, std::vector<double> v, int failures) {
    if (v.empty()) {
        std::printf("%-46s no successful run\n", name);
        return;
    }
    std::sort(v.begin(), v.end());
    double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    std::printf("%-46s median %7.1f ms   min %7.1f   max %7.1f   (%zu runs", name, median, v.front(), v.back(),
                v.size());
    if (failures) std::printf(", %d failed", failures);
    std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    if (runs < 1 || runs > 200) {
        std::fprintf(stderr, "usage: bench_startup [RUNS 1..200]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_startup: needs a display (for example: xvfb-run -a bench_startup)\n");
        return 1;
    }
    auto dir = std::filesystem::temp_directory_path() / ("zindorra-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> bare{ZINDORRA_BARE_BINARY};
    std::vector<std::string> game{ZINDORRA_GAME_BINARY, "--frames", "1", "--data-dir", dir.string()};
    // One unmeasured start of each: the game's first start writes its save, and the
    // page cache warms for both.
    int code = 0;
    RunOnce(bare, code, false);
    RunOnce(game, code, false);
    std::printf("start-up to the first presented frame, then exit:\n");
    for (bool offscreen : {false, true}) {
        std::vector<double> a, b;
        int failA = 0, failB = 0;
        for (int i = 0; i < runs; ++i) {
            double t = RunOnce(bare, code, offscreen);
            if (t >= 0 && code == 0) a.push_back(t); else ++failA;
            t = RunOnce(game, code, offscreen);
            if (t >= 0 && code == 0) b.push_back(t); else ++failB;
        }
        Print(offscreen ? "offscreen: bare window, font, one text line" : "display: bare window, font, one text line", a,
              failA);
        Print(offscreen ? "offscreen: zindorra --frames 1" : "display: zindorra --frames 1", b, failB);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}

// Start-up to the first presented frame, against its floor, in one run:
//   (a) bench_bare_window: a bare SDL program that opens the same window, finds and
//       opens the game's CJK face, draws one line of text, presents it and exits;
//   (b) the game: `zindorra --frames 1`, which presents its first frame and exits.
// Each says "window: first frame shown" on standard error right after its first
// present; the time from fork to that line is the figure, and the time to the exit
// is printed beside it. Both are timed on the display given (DISPLAY, Xvfb is fine)
// and again with SDL's offscreen video driver (software drawing, no window system).
// The programs run in turns (a b a b …) so a machine that speeds up or slows down
// during the run moves both alike. Prints the median, min and max in milliseconds.
// Usage: bench_startup [RUNS] (default 15). Under Xvfb also set
// SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0.
#include <poll.h>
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

constexpr const char* kShown = "window: first frame shown";

struct Run {
    double shown = -1;   // fork to the first present, ms (below 0: never said)
    double exited = -1;  // fork to reaping, ms
    int code = 0;
};

Run RunOnce(const std::vector<std::string>& args, bool offscreen) {
    Run run;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return run;
    auto t0 = std::chrono::steady_clock::now();
    auto ms = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        // Standard output is dropped; standard error comes to us.
        if (std::FILE* devnull = std::fopen("/dev/null", "w")) dup2(fileno(devnull), 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string seen;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        if (run.shown < 0) {
            seen.append(buf, static_cast<size_t>(n));
            if (seen.find(kShown) != std::string::npos) run.shown = ms();
            if (seen.size() > 65536) seen.erase(0, seen.size() - 256);
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exited = ms();
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

struct Stats {
    double median = 0, min = 0, max = 0;
};
Stats Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    Stats s;
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    s.min = v.front();
    s.max = v.back();
    return s;
}

void Print(const char* name, const std::vector<Run>& runs) {
    std::vector<double> shown, exited;
    int failures = 0;
    for (const auto& r : runs) {
        if (r.code != 0 || r.shown < 0) {
            ++failures;
            continue;
        }
        shown.push_back(r.shown);
        exited.push_back(r.exited);
    }
    if (shown.empty()) {
        std::printf("%-46s no successful run\n", name);
        return;
    }
    Stats s = Of(shown), e = Of(exited);
    std::printf("%-46s median %7.1f ms   min %7.1f   max %7.1f   exit %7.1f   (%zu runs", name, s.median,
                s.min, s.max, e.median, shown.size());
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
    RunOnce(bare, false);
    RunOnce(game, false);
    std::printf("start-up to the first presented frame (exit: to the end of the program):\n");
    for (bool offscreen : {false, true}) {
        std::vector<Run> a, b;
        for (int i = 0; i < runs; ++i) {
            a.push_back(RunOnce(bare, offscreen));
            b.push_back(RunOnce(game, offscreen));
        }
        Print(offscreen ? "offscreen: bare window, font, one text line"
                        : "display: bare window, font, one text line",
              a);
        Print(offscreen ? "offscreen: zindorra --frames 1" : "display: zindorra --frames 1", b);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}

// zindorra_soak: the soak bot as a program. See docs/soak.md.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/soak/Soak.h"

namespace {
// Turns the command line into a soak::Options, hands it to one soak::Run and maps the result to an
// exit code. Flags are read left to right, so a repeated flag keeps its last value, and the first
// bad one ends the program before the run starts. The signal handler and the run share only
// g_stop, which the run sees through Options::stop. Only the help text goes to stdout; progress,
// figures and errors go to stderr.
volatile std::sig_atomic_t g_stop = 0;
// A signal handler may do little beyond storing to a volatile sig_atomic_t, so printing and
// cleanup stay out of it.
void OnStop(int) { g_stop = 1; }

const char* kUsage =
    "usage: zindorra_soak [--shifts N] [--seed S] [--data-dir DIR] [--report FILE]\n"
    "                     [--failure-file FILE] [--lines FILE] [--replay FILE] [--quiet]\n"
    "Plays N shifts (default 10) of the game headless through the driver's commands,\n"
    "checking the game's invariants after every frame. The same seed plays the same game.\n"
    "On a broken invariant it writes the driver lines it sent (replayable with\n"
    "`zindorra --driver`, or with --replay to check the invariants again) and exits 1.\n"
    "Exit codes: 0 all held, 1 an invariant broke or the run could not start, 2 wrong flags.\n";

// The digits-only test turns away signs, spaces and decimals, and the cap of 18 characters keeps
// std::stoll from throwing, as eighteen nines still fit a long long. A number outside lo..hi is
// still stored in out: "0" for --shifts leaves 0 there and returns false.
bool Whole(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 18) return false;
    out = std::stoll(s);
    return out >= lo && out <= hi;
}
}  // namespace

int main(int argc, char** argv) {
    soak::Options o;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the flag loop past it. Exits by
        // itself when no argument is left, so callers need no check.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "zindorra_soak: " << a << " needs a value\n\n" << kUsage;
                std::exit(2);
            }
            out = argv[++i];
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--shifts") {
            value(v);
            if (!Whole(v, 1, 100000000, n)) {
                std::cerr << "zindorra_soak: --shifts must be a whole number from 1\n";
                return 2;
            }
            // The limit of 100000000 fits a 32-bit int, so the cast loses nothing.
            o.shifts = static_cast<int>(n);
        } else if (a == "--seed") {
            value(v);
            if (!Whole(v, 0, 999999999999999999LL, n)) {
                std::cerr << "zindorra_soak: --seed must be a whole number of 0 or more\n";
                return 2;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            value(o.dataDir);
        } else if (a == "--report") {
            value(o.report);
        } else if (a == "--failure-file") {
            value(o.failureFile);
        } else if (a == "--lines") {
            value(o.linesFile);
        } else if (a == "--replay") {
            value(o.replay);
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            std::cerr << "zindorra_soak: unknown flag " << a << "\n\n" << kUsage;
            return 2;
        }
    }
    // Ctrl+C or a kill ends the run with its report written and its folder removed.
    o.stop = &g_stop;
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    if (!quiet) o.progress = [](const std::string& line) { std::cerr << line << std::endl; };

    soak::Result r = soak::Run(o);
    // Printed before r.ok is tested, so a failed run shows its figures too, and --quiet does not
    // silence it. The casts drop fractions: 3599.9 s prints as 3599.
    std::cerr << "soak: seed " << r.seed << ": " << r.shifts << " shifts, " << r.frames << " frames, "
              << static_cast<long long>(r.gameSeconds) << " s of game time in " << r.wallSeconds << " s; "
              << r.checks << " checks, " << r.saves << " saves read back, " << r.guests << " guests ("
              << r.served << " served, " << r.timedOut << " out of patience, " << r.specialGuests
              << " special, " << r.sentAway << " sent away); " << r.feverFrames
              << " fever frames, longest shift " << static_cast<long long>(r.longestShift) << " s, "
              << r.shiftsWithBoxes << " shifts with buff boxes, " << r.questRewards
              << " quest rewards claimed\n";
    // An early stop with no broken invariant also exits 0; only the extra line tells it from a
    // full run.
    if (r.ok) {
        if (r.stopped) std::cerr << "soak: stopped before the last shift; every invariant held so far\n";
        return 0;
    }
    std::cerr << "soak: FAILED at seed " << r.seed << ", shift " << r.failShift << ", frame " << r.failFrame
              << ": " << r.error << "\n";
    // The $(mktemp -d) is printed literally, so the shell makes a fresh folder when the command is
    // pasted.
    if (!r.failureFile.empty())
        std::cerr << "soak: the lines sent are in " << r.failureFile << "; replay with\n"
                  << "  zindorra_soak --replay " << r.failureFile << "\n"
                  << "or LANG=en_US.UTF-8 zindorra --driver --data-dir \"$(mktemp -d)\" < " << r.failureFile
                  << "\n";
    return 1;
}

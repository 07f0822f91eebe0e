#include "app/Program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "BuildConfig.h"
#include "app/ComeForward.h"
#include "app/FixedStep.h"
#include "app/GameManager.h"
#include "app/InputManager.h"
#include "app/ReplayWatch.h"
#include "app/SaveTransfer.h"
#include "app/ShiftReplay.h"
#include "app/StatSheet.h"
#include "data/Security.h"
#include "platform/engine/Drawing.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/services/DesktopNotifier.h"
#include "platform/store/PrefsStore.h"
#include "presentation/Localization.h"
#include "presentation/ViewLinks.h"
#include "profile/Chef_Save_Item.h"
#include "profile/My.h"

namespace app {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Flags

namespace {
bool TakesValue(const std::string& flag) {
    return flag == "--data-dir" || flag == "--resources" || flag == "--frames" || flag == "--screenshot" ||
           flag == "--sim-step" || flag == "--export-save" || flag == "--import-save" || flag == "--replay" ||
           flag == "--replay-speed";
}

// Frames are whole numbers; a day of frames at 60 a second is plenty for one run.
constexpr long long kMaxFrames = 60LL * 86400;

// The engine's cap on one frame, as a reader writes it ("0.333").
std::string SimStepCap() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(headless::kMaxSimStep));
    return buf;
}
}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& args) {
    ParsedArguments r;
    auto fail = [&](std::string e) {
        r.ok = false;
        r.error = std::move(e);
        return r;
    };
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool hasValue = false;
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            hasValue = true;
            if (!TakesValue(flag)) return fail("option " + flag + " takes no value");
        } else if (TakesValue(flag)) {
            // A following flag is not a value: "--data-dir --headless" lacks its folder.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return fail("option " + flag + " needs a value");
            value = args[++i];
            hasValue = true;
        }
        if (hasValue && value.empty()) return fail("option " + flag + " needs a value");

        if (flag == "--help" || flag == "-h")
            r.options.help = true;
        else if (flag == "--version")
            r.options.version = true;
        else if (flag == "--headless")
            r.options.headless = true;
        else if (flag == "--driver")
            r.options.driver = r.options.headless = true;
        else if (flag == "--data-dir")
            r.options.dataDir = value;
        else if (flag == "--screenshot")
            r.options.screenshot = value;
        else if (flag == "--export-save")
            r.options.exportSave = value;
        else if (flag == "--import-save")
            r.options.importSave = value;
        else if (flag == "--yes")
            r.options.yes = true;
        else if (flag == "--replay")
            r.options.replay = value;
        else if (flag == "--replay-speed") {
            if (value != "1" && value != "2" && value != "4")
                return fail("--replay-speed " + value + ": give 1, 2 or 4");
            r.options.replaySpeed = value[0] - '0';
        } else if (flag == "--resources") {
            std::error_code ec;
            if (!fs::is_directory(value, ec)) return fail("--resources " + value + ": no such folder");
            r.options.resources = value;
        } else if (flag == "--frames") {
            char* end = nullptr;
            errno = 0;
            long long n = std::strtoll(value.c_str(), &end, 10);
            if (errno != 0 || end == value.c_str() || *end != '\0' || n < 1 || n > kMaxFrames)
                return fail("--frames " + value + ": give a whole number of frames from 1 to " +
                            std::to_string(kMaxFrames));
            r.options.frames = n;
            framesGiven = true;
        } else if (flag == "--sim-step") {
            char* end = nullptr;
            errno = 0;
            double v = std::strtod(value.c_str(), &end);
            if (errno != 0 || end == value.c_str() || *end != '\0' || !(v > 0) || v > headless::kMaxSimStep)
                return fail("--sim-step " + value +
                            ": give the game seconds of one frame, more than 0 and at most " + SimStepCap());
            r.options.simStep = static_cast<float>(v);
        } else {
            return fail("unknown option " + args[i]);
        }
    }
    if (r.options.simStep > 0 && !r.options.headless)
        return fail(
            "--sim-step is for runs without a window (--headless or --driver): a window plays in real time");
    if (r.options.driver && (framesGiven || !r.options.screenshot.empty()))
        return fail(
            "--driver reads its commands from standard input; use its \"step\" and \"screenshot\" commands "
            "instead of --frames and --screenshot");
    const bool transfer = !r.options.exportSave.empty() || !r.options.importSave.empty();
    if (!r.options.exportSave.empty() && !r.options.importSave.empty())
        return fail("give --export-save or --import-save, not both");
    if (transfer &&
        (r.options.headless || framesGiven || !r.options.screenshot.empty() || r.options.simStep > 0))
        return fail("--export-save and --import-save run alone (with --data-dir); they open no game");
    if (r.options.yes && r.options.importSave.empty()) return fail("--yes answers --import-save's question");
    if (!r.options.replay.empty() && (transfer || r.options.driver || r.options.simStep > 0))
        return fail("--replay plays a replay alone (with --headless to print its end, or in the window)");
    if (r.options.replaySpeed != 1 && (r.options.replay.empty() || r.options.headless))
        return fail("--replay-speed is for --replay in the window");
    // A picture needs a last frame: without --frames it is the first one.
    if (!r.options.screenshot.empty() && !framesGiven) r.options.frames = 1;
    return r;
}

ProgramPaths ResolvePaths(const std::string& dataDirFlag, const GetEnv& getenv) {
    auto env = [&](const char* name) -> std::string {
        const char* v = getenv(name);
        return v ? v : "";
    };
    // Built in one go: GCC 12 at -O3 warns falsely about assigning a literal here.
    const std::string homeVar = env("HOME");
    const std::string home = homeVar.empty() ? std::string(".") : homeVar;
    // The XDG rules: a relative folder in the variable is ignored.
    auto xdg = [&](const char* var, const char* fallback) {
        std::string v = env(var);
        if (v.empty() || v[0] != '/') v = home + "/" + fallback;
        return v + "/zindorra";
    };
    ProgramPaths p;
    p.dataDir = dataDirFlag.empty() ? xdg("XDG_DATA_HOME", ".local/share") : dataDirFlag;
    // A folder given on the command line keeps its own log, so two runs over two
    // folders (tests, a second profile) never write into one file.
    p.logDir = dataDirFlag.empty() ? xdg("XDG_STATE_HOME", ".local/state") : dataDirFlag;
    p.logFile = p.logDir + "/zindorra.log";
    p.configDir = dataDirFlag.empty() ? xdg("XDG_CONFIG_HOME", ".config") : dataDirFlag;
    return p;
}

std::string Usage(const ProgramPaths& paths) {
    return "Usage: zindorra [options]\n"
           "\n"
           "Zindorra, a dinosaur grill restaurant.\n"
           "\n"
           "Options:\n"
           "  --help              show this text and exit\n"
           "  --version           show the version and exit\n"
           "  --data-dir DIR      keep the player's progress in DIR\n"
           "  --resources DIR     look for game resources in DIR first\n"
           "  --headless          run without a window\n"
           "  --frames N          run N frames, then exit\n"
           "  --screenshot FILE   write the last frame as a PNG picture (with --frames; 1 frame if not "
           "given)\n"
           "  --driver            run without a window and take commands on standard input,\n"
           "                      one JSON object a line (see docs/driver.md)\n"
           "  --export-save FILE  write the progress to the save file FILE and exit\n"
           "  --import-save FILE  check the save file FILE, say what it holds and ask before it\n"
           "                      replaces the progress (kept first as a backup file); then exit\n"
           "  --yes               with --import-save: replace without asking\n"
           "  --replay FILE       play a shift's replay (the data folder's replays/ keeps them):\n"
           "                      in the window (Space pause, 1 2 4 speed, Escape leaves), or\n"
           "                      with --headless print its end; the progress is never touched\n"
           "  --replay-speed N    with --replay: start at 1, 2 or 4 times its pace; with --frames\n"
           "                      the window closes when the replayed shift ends\n"
           "  --sim-step SECONDS  with --headless or --driver: the game seconds of one frame\n"
           "                      (default 1/60 s, as players play). A coarser step for long simulations,\n"
           "                      e.g. 0.25 (at most " +
           SimStepCap() +
           "), runs many times faster; its results\n"
           "                      come close to those of 1/60 s, not equal (docs/driver.md)\n"
           "\n"
           "Exit codes: 0 done, 1 could not run (no display, data folder in use or unusable,\n"
           "picture not written), 2 wrong options.\n"
           "\n"
           "Data folder: " +
           paths.dataDir +
           "\n"
           "Save files:  " +
           SaveFolder() +
           " (the options' Export save / Import save)\n"
           "Log file:    " +
           paths.logFile + "\n";
}

// ---------------------------------------------------------------------------
// The data folder's lock

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock; the file stays for the next run
}

bool DataFolderLock::Acquire(const std::string& dataDir, std::string& error) {
    std::string file = dataDir + "/zindorra.lock";
    // Never through a link, never a pipe or a device: the pid written below would
    // land in whatever file a link points at, and opening a pipe would wait forever.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A folder the game may not write: a lock file made earlier still locks when
        // opened for reading. Without one, nothing here can be written by any copy, so
        // two copies cannot spoil it, and the store keeps changes in memory.
        fd = ::open(file.c_str(), O_RDONLY | flags);
        if (fd < 0 && errno != ELOOP) {
            readOnly_ = true;
            return true;
        }
    }
    if (fd < 0 && errno == ELOOP) {
        error = "the lock file " + file +
                " is a symbolic link, which the game does not follow.\nRemove it and start again.";
        return false;
    }
    if (fd < 0) {
        error = "cannot make the lock file " + file + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "the lock file " + file +
                " is not a plain file (a folder, a pipe or a device).\nRemove it and start again.";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            error = "Zindorra is already running with the data folder " + dataDir +
                    ".\nClose that copy first, or start this one with --data-dir and another folder.";
        else
            error = "cannot lock " + file + ": " + std::strerror(e);
        return false;
    }
    // The holder's process id, for a person who wonders which copy holds it.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        ssize_t w = ::write(fd, pid.data(), pid.size());
        (void)w;
    }
    fd_ = fd;
    return true;
}

// ---------------------------------------------------------------------------
// Resource roots

namespace {
// The roots a build tree lists in resource-roots.txt, found in the program's folder or
// up to two above it (the game sits at the top of its build, its tools deeper).
std::vector<std::string> BuildTreeRoots(const fs::path& exeDir) {
    std::vector<std::string> roots;
    fs::path dir = exeDir;
    for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
        std::ifstream in(dir / "resource-roots.txt");
        if (!in) continue;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) roots.push_back(line);
        break;
    }
    return roots;
}
}  // namespace

std::vector<std::string> ResourceRoots(const std::string& extra) {
    std::vector<std::string> candidates;
    if (!extra.empty()) candidates.push_back(extra);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        for (auto& r : BuildTreeRoots(dir)) candidates.push_back(r);
        // Installed: the resources sit where the install put them beside the program
        // (<prefix>/games/zindorra and <prefix>/share/games/zindorra by default).
        candidates.push_back((dir / build::kResourcesFromProgram).lexically_normal().string());
        candidates.push_back((dir / "resources").string());
    }
    std::vector<std::string> roots;
    for (auto& c : candidates) {
        if (!fs::is_directory(c, ec)) continue;
        bool dup = false;
        for (auto& r : roots)
            if (fs::equivalent(r, c, ec)) dup = true;
        if (!dup) roots.push_back(c);
    }
    return roots;
}

// ---------------------------------------------------------------------------
// Running

namespace {
std::atomic<bool> g_stopSignal{false};
extern "C" void OnStopSignal(int) { g_stopSignal = true; }

constexpr std::uintmax_t kMaxLogBytes = 2u << 20;

// Log lines into the log file, one line each with its time, kept while the program runs.
class LogFile {
public:
    bool Open(const ProgramPaths& paths, std::string& error) {
        std::error_code ec;
        fs::create_directories(paths.logDir, ec);
        // One run's lines are small, but years of runs are not: past 2 MiB the old
        // lines move to zindorra.log.old (replacing the older ones) and a new file starts.
        std::error_code sizeEc;
        if (fs::file_size(paths.logFile, sizeEc) > kMaxLogBytes && !sizeEc) {
            std::error_code moveEc;
            fs::rename(paths.logFile, paths.logFile + ".old", moveEc);
        }
        // A FIFO or a device there would hold the start until someone reads it.
        std::error_code stEc;
        const auto st = fs::status(paths.logFile, stEc);
        if (!stEc && st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular) {
            error = "the log file " + paths.logFile + " is not a regular file";
            return false;
        }
        file_.open(paths.logFile, std::ios::app);
        if (!file_) {
            error = "cannot write the log file " + paths.logFile + (ec ? ": " + ec.message() : "");
            return false;
        }
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            std::lock_guard<std::mutex> lock(mutex_);
            const char* tag = level == engine::LogLevel::Error     ? "E"
                              : level == engine::LogLevel::Warning ? "W"
                                                                   : "I";
            file_ << engine::FormatIsoUtc(engine::SystemClock().UtcNowSeconds()) << " [" << tag << "] "
                  << line << '\n';
            file_.flush();  // a crash must not eat the last lines
            // A full disk loses this line, not the next ones once it has room again.
            if (!file_) file_.clear();
        });
        return true;
    }
    ~LogFile() {
        if (sink_ >= 0) engine::Log::RemoveSink(sink_);
    }

private:
    std::ofstream file_;
    std::mutex mutex_;
    int sink_ = -1;
};

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::shared_ptr<store::SqlitePrefsStore> OpenPrefs(const std::string& dataDir, std::ostream& err) {
    std::string error;
    auto prefs = store::OpenPrefsStore(dataDir, &error);
    // The store always opens (in memory at worst); the player hears why once.
    if (!error.empty()) err << "zindorra: " << error << "\n";
    return prefs;
}

}  // namespace

headless::SaveAccess MakeSaveAccess() {
    headless::SaveAccess a;
    // Before the title has read the stored record (the maker's other games come first)
    // the record in memory holds a new game's values: neither shown nor written then.
    a.get = []() -> std::optional<nlohmann::ordered_json> {
        auto& save = Info::Chef_Save_Item::Singleton();
        if (!save.ready()) return std::nullopt;
        return save.ToJsonValue();
    };
    a.set = [](const std::string& field, const nlohmann::json& value) -> std::string {
        auto& save = Info::Chef_Save_Item::Singleton();
        if (!save.ready())
            return "the save record is not read yet (it is read when the title starts); step on to the title "
                   "first";
        std::string error;
        if (!save.SetField(field, value, &error))
            return error.empty() ? "cannot set \"" + field + "\"" : error;
        if (!save.Save_Start())
            return "\"" + field + "\" is set but the disk did not take the save (see the log)";
        return "";
    };
    return a;
}

namespace {

// A driver session writes one log line before and one after every save record goes
// to the store, with the digest of the stored text (never the text itself), so a bot
// or a crash test can tell which record the disk must hold after the session dies.
void TraceSaves(engine::World& world) {
    world.Singleton<Info::My>().saveWatcher = [](Info::My::SaveStage stage, const std::string& text) {
        const char* what = stage == Info::My::SaveStage::Writing   ? "writing"
                           : stage == Info::My::SaveStage::Written ? "written"
                                                                   : "refused";
        engine::Log::Info(std::string("save: ") + what + " " + Data::Security::GetMD5String(text));
    };
}

void LoadFirstScene(engine::World& world) { world.LoadSceneNow(world.HasScene("Intro") ? "Intro" : "Title"); }

int RunHeadless(const ProgramOptions& o, const ProgramPaths& paths, const ProgramHooks& hooks,
                std::istream& in, std::ostream& out, std::ostream& err) {
    headless::GameOptions g;
    g.dataDir = paths.dataDir;
    if (o.simStep > 0) g.frameTime = o.simStep;
    auto prefs = OpenPrefs(paths.dataDir, err);
    g.prefs = prefs;
    g.archive = prefs;
    g.resourceRoots = ResourceRoots(o.resources);
    g.setup = hooks.registerGame;
    g.seed = static_cast<uint64_t>(engine::SystemClock().UtcNowSeconds());
    if (o.driver) {
        // A fixed seed, so a script replays the same game unless it asks for another ("seed").
        g.seed = headless::GameOptions{}.seed;
        // The driver moves the clock by hand ("clock", "advance"); it starts at the real time.
        auto clock = std::make_shared<engine::ManualClock>(engine::SystemClock().UtcNowSeconds(),
                                                           engine::SystemClock().LocalOffsetSeconds());
        g.clock = clock;
    } else {
        g.clock = std::make_shared<engine::SystemClock>();
    }
    if (!o.screenshot.empty()) {
        if (!hooks.makeOffscreenRenderer) {
            err << "zindorra: this build cannot draw pictures without a window\n";
            return 1;
        }
        g.renderer = hooks.makeOffscreenRenderer(720, 1280);
    }
    headless::HeadlessGame game(std::move(g));
    game.world().Singleton<ShiftRecorder>().folder = paths.dataDir + "/replays";
    if (o.driver) TraceSaves(game.world());
    game.Boot();

    if (o.driver) {
        headless::DriverHooks dh;
        dh.save = MakeSaveAccess();
        dh.stats = []() -> std::optional<nlohmann::ordered_json> {
            auto& save = Info::Chef_Save_Item::Singleton();
            if (!save.ready()) return std::nullopt;
            const ShiftStats s = statsheet::For(UpgradeLevels::Of(save));
            return nlohmann::ordered_json{{"plates", s.plates},
                                          {"kitchenPercent", s.kitchenPercent},
                                          {"oilPercent", s.oilPercent},
                                          {"trayCapacity", s.trayCapacity},
                                          {"heartBonus", s.heartBonus},
                                          {"patiencePercent", s.patiencePercent},
                                          {"autoGrill", s.autoGrill},
                                          {"itemAllotment", s.itemAllotment},
                                          {"shiftSeconds", s.shiftSeconds},
                                          {"meatPrice", s.hasMeat ? s.meat.meat_SellPrice : 0}};
        };
        dh.stopped = [] { return g_stopSignal.load(); };
        if (hooks.makeOffscreenRenderer)
            dh.makeRenderer = [&hooks](int w, int h) { return hooks.makeOffscreenRenderer(w, h); };
        headless::Driver driver(game, std::move(dh));
        const int code = driver.Run(in, out);
        InputManager::Quitting(game.world());
        return code;
    }

    if (o.frames > 0) {
        for (long long i = 0; i < o.frames && !game.quitRequested() && !g_stopSignal; ++i) game.StepFrames(1);
    } else {
        // No window and no frame count: the game runs at its own pace until it quits
        // or is stopped (Ctrl+C), sleeping between frames rather than spinning.
        using clock = std::chrono::steady_clock;
        auto next = clock::now();
        const auto frame = std::chrono::microseconds(std::llround(game.frameTime() * 1e6));
        while (!game.quitRequested() && !g_stopSignal) {
            game.StepFrames(1);
            next += frame;
            auto now = clock::now();
            if (next < now - frame * 10) next = now;  // after a stall, do not race to catch up
            std::this_thread::sleep_until(next);
        }
    }
    if (!o.screenshot.empty()) {
        auto* r = game.world().renderer();
        if (!r || !r->SaveScreenshot(o.screenshot)) {
            err << "zindorra: could not write the picture " << o.screenshot << " (see " << paths.logFile
                << ")\n";
            return 1;
        }
        engine::Log::Info("===> picture written: " + o.screenshot);
    }
    InputManager::Quitting(game.world());
    return 0;
}

// --export-save / --import-save: the stored progress in a world of its own, no scene.
int RunSaveTransfer(const ProgramOptions& o, const ProgramPaths& paths, std::istream& in, std::ostream& out,
                    std::ostream& err) {
    engine::WorldServices s;
    s.clock = std::make_shared<engine::SystemClock>();
    auto prefs = OpenPrefs(paths.dataDir, err);
    s.prefs = prefs;
    s.archive = prefs;
    engine::World world(std::move(s));
    engine::World::SetCurrent(&world);
    // The record's check reads the pass tables.
    for (auto& root : ResourceRoots(o.resources)) world.resources.AddRoot(root);
    auto& my = Info::My::Singleton();
    my.Init();
    auto& record = Info::Chef_Save_Item::Singleton();
    const bool stored = !my.csi.empty() || !world.archive().Backups().empty();
    if (stored) {
        record.Load_Start();
        my.Init();
    }

    if (!o.exportSave.empty()) {
        if (!stored) {
            err << "zindorra: no progress is stored in " << paths.dataDir << " yet: nothing to export\n";
            return 1;
        }
        std::string error;
        if (!ExportSave(world, o.exportSave, error)) {
            err << "zindorra: could not write " << o.exportSave << ": " << error << "\n";
            return 1;
        }
        out << "Wrote " << o.exportSave << ": " << DescribeSaveFile(CurrentSaveFile(world)) << "\n";
        return 0;
    }

    const LoadedSaveFile loaded = LoadSaveFile(o.importSave);
    if (!loaded.ioError.empty()) {
        err << "zindorra: cannot read " << o.importSave << ": " << loaded.ioError << "\n";
        return 1;
    }
    using Refusal = Info::SaveFile::Refusal;
    switch (loaded.read.refusal) {
        case Refusal::None:
            break;
        case Refusal::NotASaveFile:
            err << "zindorra: " << o.importSave << " is not a Zindorra save file (" << loaded.read.detail
                << "). Nothing was changed.\n";
            return 1;
        case Refusal::NewerFormat:
            err << "zindorra: " << o.importSave << " was written by a newer version of the game ("
                << loaded.read.detail << "). Update the game to import it. Nothing was changed.\n";
            return 1;
        case Refusal::Damaged:
            err << "zindorra: " << o.importSave << " is damaged: " << loaded.read.detail
                << ". Nothing was changed.\n";
            return 1;
    }
    const Info::SaveFile& file = *loaded.read.file;
    const std::string backupFolder = SaveFolder() + "/before-import";
    out << o.importSave << " holds: " << DescribeSaveFile(file) << "\n";
    if (stored) {
        out << "It replaces the progress in " << paths.dataDir << " (" << DescribeProgress(record)
            << "), which is kept first in " << backupFolder << ".\n";
    }
    if (!o.yes) {
        out << "Replace it? [y/N] " << std::flush;
        std::string answer;
        std::getline(in, answer);
        if (answer != "y" && answer != "Y" && answer != "yes") {
            out << "Nothing was changed.\n";
            return 0;
        }
    }
    std::string backupPath, error;
    if (!ImportSave(world, file, backupFolder, backupPath, error)) {
        err << "zindorra: today's progress could not be kept in " << backupPath << " (" << error
            << "), so nothing was replaced.\n";
        return 1;
    }
    if (!world.Commit()) {
        err << "zindorra: the data folder " << paths.dataDir
            << " did not take the imported progress (see the log); the progress before is in " << backupPath
            << "\n";
        return 1;
    }
    out << "Imported. The progress before is kept in " << backupPath << "\n";
    return 0;
}

// --replay: the file is read in a world of its own (its record is checked against the
// game's tables) and played in another, whose store is in memory: the player's data
// folder is neither locked nor read nor written.
std::optional<app::ReplayFile> LoadReplay(const ProgramOptions& o, std::ostream& err) {
    std::error_code ec;
    const auto st = fs::status(o.replay, ec);
    if (ec || st.type() == fs::file_type::not_found) {
        err << "zindorra: cannot read the replay " << o.replay << ": no such file\n";
        return std::nullopt;
    }
    if (st.type() != fs::file_type::regular) {
        err << "zindorra: cannot read the replay " << o.replay << ": not a plain file\n";
        return std::nullopt;
    }
    std::ifstream in(o.replay, std::ios::binary);
    std::string text(ReplayFile::kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    engine::WorldServices s;
    s.clock = std::make_shared<engine::SystemClock>();
    s.prefs = std::make_shared<engine::MemoryPrefsStore>();
    engine::World reader(std::move(s));
    engine::World* previous = engine::World::CurrentOrNull();
    engine::World::SetCurrent(&reader);
    for (auto& root : ResourceRoots(o.resources)) reader.resources.AddRoot(root);
    auto r = ReplayFile::Read(text);
    engine::World::SetCurrent(previous);
    using R = ReplayFile::Refusal;
    switch (r.refusal) {
        case R::None:
            return std::move(r.file);
        case R::NotAReplay:
            err << "zindorra: " << o.replay << " is not a Zindorra replay (" << r.detail << ")\n";
            break;
        case R::NewerFormat:
            err << "zindorra: " << o.replay << " was written by a newer version of the game (" << r.detail
                << "); update the game to play it\n";
            break;
        case R::Damaged:
            err << "zindorra: the replay " << o.replay << " is damaged: " << r.detail << "\n";
            break;
    }
    return std::nullopt;
}

int ReportReplay(const ReplayFile& file, const std::optional<ReplayEnd>& end, int missed, std::ostream& out,
                 std::ostream& err) {
    if (!end) {
        err << "zindorra: the replay ran out before its shift ended; recorded: "
            << DescribeReplayEnd(file.end) << "\n";
        return 1;
    }
    out << "replay: " << DescribeReplayEnd(*end) << "\n";
    if (*end == file.end && missed == 0) return 0;
    err << "zindorra: the replay did not end as recorded (" << DescribeReplayEnd(file.end) << ", " << missed
        << " inputs found nothing): it was made by another version of the game\n";
    return 1;
}

int RunReplay(const ProgramOptions& o, const ProgramPaths& paths, const ProgramHooks& hooks,
              std::ostream& out, std::ostream& err) {
    auto loaded = LoadReplay(o, err);
    if (!loaded) return 1;
    const ReplayFile& file = *loaded;
    if (o.headless) {
        headless::GameOptions g;
        g.utc = file.utc;
        g.localOffset = file.offset;
        g.resourceRoots = ResourceRoots(o.resources);
        g.firstScene = "InGame";
        g.setup = [&](engine::World& w) {
            if (hooks.registerGame) hooks.registerGame(w);
            PrepareReplay(w, file);
        };
        headless::HeadlessGame game(std::move(g));
        game.Boot();
        ReplayRun run(file);
        while (run.Step(game.world()) && !g_stopSignal) {
        }
        return ReportReplay(file, game.world().Singleton<ShiftRecorder>().lastEnd, run.missed(), out, err);
    }

    // The window's own world is a bare one: the replay plays in a world of its own
    // (app/ReplayWatch.h) drawn in this window, and reads or writes nothing of the player's.
    engine::WorldServices s;
    s.clock = std::make_shared<engine::ManualClock>(file.utc, file.offset);
    s.prefs = std::make_shared<engine::MemoryPrefsStore>();
    s.platform = hooks.makePlatform ? hooks.makePlatform() : nullptr;
    engine::World host(std::move(s));
    engine::World::SetCurrent(&host);
    ReplayWatchOptions wo;
    wo.resourceRoots = ResourceRoots(o.resources);
    wo.registerGame = hooks.registerGame;
    wo.platform = host.services().platform;
    wo.audio = hooks.makeAudio ? hooks.makeAudio() : nullptr;
    // In the language of the desktop (the replay's world knows nothing of the player's).
    wo.language = GameManager::LanguageFromLocale(host.platform().SystemLocale());
    wo.speed = o.replaySpeed;
    wo.resultsSeconds = -1;  // the results stay until the viewer leaves
    auto watch = std::make_shared<ReplayWatch>(file, std::move(wo));
    engine::World::SetCurrent(&host);
    const bool closeAtEnd = o.frames > 0 && o.screenshot.empty();
    host.stepper = [watch, closeAtEnd](engine::World& w, float seconds) {
        if (!watch->Frame(w, seconds) || (closeAtEnd && watch->run().over())) w.platform().Quit();
    };
    engine::Log::Info("===> replay " + o.replay + ": Space pauses, 1 2 4 set the speed, Escape leaves");
    const int code = hooks.runWindowed(host, o, paths);
    if (code != 0) return code;
    if (!watch->run().over()) return 0;  // left before the end
    return ReportReplay(file, watch->world().Singleton<ShiftRecorder>().lastEnd, watch->run().missed(), out,
                        err);
}

int RunWindow(const ProgramOptions& o, const ProgramPaths& paths, const ProgramHooks& hooks,
              std::ostream& err) {
    engine::WorldServices s;
    s.clock = std::make_shared<engine::SystemClock>();
    auto prefs = OpenPrefs(paths.dataDir, err);
    s.prefs = prefs;
    s.archive = prefs;
    s.audio = hooks.makeAudio ? hooks.makeAudio() : nullptr;
    s.platform = hooks.makePlatform ? hooks.makePlatform() : nullptr;
    // The player's desktop: its notification service, when the session has one.
    s.notifier = std::make_shared<services::DBusNotifier>();
    engine::World world(std::move(s));
    engine::World::SetCurrent(&world);
    world.Singleton<ShiftRecorder>().folder = paths.dataDir + "/replays";
    // A shift steps in fixed steps of game time, as headless (app/FixedStep.h).
    world.stepper = [stepper = FixedShiftStepper()](engine::World& w, float seconds) mutable {
        stepper(w, seconds);
    };
    // The results screen's "Watch replay": the file the recorder just wrote, played in
    // this window in a world of its own; the player's world waits under it as it was.
    world.Singleton<ShiftRecorder>().watch = [&world, &hooks,
                                              resources = o.resources](const std::string& path) {
        ReplayWatchOptions wo;
        wo.resourceRoots = ResourceRoots(resources);
        wo.registerGame = hooks.registerGame;
        wo.platform = world.services().platform;
        wo.language = world.prefs().GetInt("lang_Option").value_or(0);
        std::string error;
        if (WatchInPlace(world, path, std::move(wo), error)) return true;
        engine::Log::Warning("===> the replay " + path + " could not be watched: " + error);
        return false;
    };
    world.random.Seed(static_cast<uint64_t>(engine::SystemClock().UtcNowSeconds()));
    for (auto& root : ResourceRoots(o.resources)) world.resources.AddRoot(root);
    if (hooks.registerGame) hooks.registerGame(world);
    LoadFirstScene(world);
    int code = hooks.runWindowed(world, o, paths);
    // The window is closed (its close button, a stop signal, the quit answer): a shift
    // still running is settled, and the last changes are committed.
    InputManager::Quitting(world);
    return code;
}
}  // namespace

int RunProgram(const std::vector<std::string>& args, const ProgramHooks& hooks, std::istream& in,
               std::ostream& out, std::ostream& err) {
    // A write past the file size limit, or to a log reader that has gone, fails as
    // that write ("Not saved", a lost log line) instead of ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    ParsedArguments parsed = ParseArguments(args);
    ProgramOptions& o = parsed.options;
    ProgramPaths paths =
        ResolvePaths(parsed.ok ? o.dataDir : "", [](const char* n) { return std::getenv(n); });
    if (!parsed.ok) {
        err << "zindorra: " << parsed.error << "\n\n" << Usage(paths);
        return 2;
    }
    if (o.help) {
        out << Usage(paths);
        return 0;
    }
    if (o.version) {
        out << "zindorra " << build::kVersion << "\n";
        return 0;
    }
    const bool transfer = !o.exportSave.empty() || !o.importSave.empty();
    if (!transfer && !o.headless && !HasDisplay()) {
        err << "zindorra: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can "
               "open.\n"
               "To run without a window: zindorra --headless --frames 120 --screenshot title.png\n"
               "or drive the game from a script: zindorra --driver (see --help).\n";
        return 1;
    }
    if (!transfer && !o.headless && !hooks.runWindowed) {
        err << "zindorra: this build has no window backend; run it with --headless or --driver\n";
        return 1;
    }

    // Ctrl+C and SIGTERM end a headless run cleanly (the window backend handles its own
    // quit). Without SA_RESTART: a driver waiting for its next line, or a start waiting
    // on a file, is woken by the signal and ends instead of waiting on.
    struct StopSignals {
        struct sigaction oldInt {
        }, oldTerm{};
        bool on = false;
        void Install() {
            g_stopSignal = false;
            struct sigaction stop {};
            stop.sa_handler = OnStopSignal;
            sigemptyset(&stop.sa_mask);
            stop.sa_flags = 0;
            sigaction(SIGINT, &stop, &oldInt);
            sigaction(SIGTERM, &stop, &oldTerm);
            on = true;
        }
        ~StopSignals() {
            if (!on) return;
            sigaction(SIGINT, &oldInt, nullptr);
            sigaction(SIGTERM, &oldTerm, nullptr);
        }
    } stopSignals;
    if (o.headless || transfer) stopSignals.Install();

    std::error_code ec;
    fs::create_directories(paths.dataDir, ec);
    if (!fs::is_directory(paths.dataDir, ec)) {
        err << "zindorra: cannot use the data folder " << paths.dataDir << (ec ? ": " + ec.message() : "")
            << "\nChoose another one with --data-dir.\n";
        return 1;
    }
    // A folder the game may not enter (mode 000, another user's) can be neither read
    // nor written: starting would show a new game over progress that is still there.
    if (::faccessat(AT_FDCWD, paths.dataDir.c_str(), X_OK, AT_EACCESS) != 0) {
        err << "zindorra: cannot enter the data folder " << paths.dataDir << ": " << std::strerror(errno)
            << "\nNothing in it was read or changed. Give it back to this user, or choose another one with "
               "--data-dir.\n";
        return 1;
    }
    if (!o.replay.empty()) {
        if (!o.headless) fs::create_directories(paths.configDir, ec);  // the window's size and place
        // A replay leaves the player's data folder as it was: when the log lives in it
        // (--data-dir), the replay's lines go to standard error only.
        LogFile replayLog;
        std::string replayLogError;
        if (paths.logDir != paths.dataDir && !replayLog.Open(paths, replayLogError))
            err << "zindorra: " << replayLogError << "\n";
        return RunReplay(o, paths, hooks, out, err);
    }
    DataFolderLock lock;
    std::string lockError;
    if (!lock.Acquire(paths.dataDir, lockError)) {
        // A second start from the desktop brings the running window forward, and says so.
        if (!o.headless && !transfer && AskRunningCopyToComeForward(paths.dataDir))
            lockError.insert(std::min(lockError.find('\n'), lockError.size()),
                             " Its window has been brought to the front.");
        err << "zindorra: " << lockError << "\n";
        if (!o.headless && !transfer && hooks.showError) hooks.showError("Zindorra", lockError);
        return 1;
    }
    ComeForwardListener comeForward;
    if (!o.headless && !transfer && hooks.raiseWindow) comeForward.Listen(paths.dataDir, hooks.raiseWindow);
    if (!o.headless && !transfer && paths.configDir != paths.dataDir)
        fs::create_directories(paths.configDir, ec);

    LogFile log;
    std::string logError;
    if (!log.Open(paths, logError)) err << "zindorra: " << logError << " (going on without a log file)\n";

    // The driver's standard output carries only answers, and a save file's run only
    // its report; the log goes to the file, with warnings and errors also on standard
    // error.
    int stderrSink = -1;
    if (o.driver || transfer) {
        engine::Log::SetStderr(false);
        stderrSink = engine::Log::AddSink([&err](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) err << line << '\n';
        });
    }
    engine::Log::Info(std::string("===> zindorra ") + build::kVersion + ", data folder " + paths.dataDir +
                      ", log " + paths.logFile);
    {
        std::string roots;
        for (auto& r : ResourceRoots(o.resources)) roots += (roots.empty() ? "" : ", ") + r;
        engine::Log::Info("resources: " + (roots.empty() ? std::string("none found") : roots));
    }
    if (lock.readOnly())
        engine::Log::Warning("the data folder " + paths.dataDir +
                             " cannot be written: progress stays in memory");

    int code = 0;
    if (transfer) {
        code = RunSaveTransfer(o, paths, in, out, err);
    } else if (o.headless) {
        code = RunHeadless(o, paths, hooks, in, out, err);
    } else {
        code = RunWindow(o, paths, hooks, err);
    }

    engine::Log::Info("===> zindorra ends with code " + std::to_string(code));
    if (stderrSink >= 0) {
        engine::Log::RemoveSink(stderrSink);
        engine::Log::SetStderr(true);
    }
    return code;
}

}  // namespace app

#pragma once
// The `zindorra` program's front end: flags, folders, the one-copy lock, the log
// file, and the choice between the window, a headless run and the driver. main()
// only hands over the window backend; everything else is here so tests can call it.
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace headless {
struct SaveAccess;
}

namespace app {

struct ProgramOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool driver = false;     // implies headless
    long long frames = 0;    // 0 = until the game quits
    float simStep = 0;       // game seconds a headless frame; 0 = 1/60 s as players play
    std::string screenshot;  // PNG of the last frame (needs frames; 1 when not given)
    std::string dataDir;     // "" = the default folder
    std::string resources;   // an extra resource root searched first
    std::string exportSave;  // write today's progress to this save file, then exit
    std::string importSave;  // replace today's progress with this save file (asks first), then exit
    bool yes = false;        // --yes: answer the import's question with yes
    std::string replay;      // play this replay file (in the window, or headless: print its end)
    int replaySpeed = 1;     // --replay-speed: 1, 2 or 4 times the shift's pace at first
};

struct ParsedArguments {
    bool ok = true;
    std::string error;  // what was wrong, when !ok
    ProgramOptions options;
};

// Reads the flags (without the program name). Never throws.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

// The folders the program uses, from the flag or the environment.
struct ProgramPaths {
    std::string dataDir;  // $XDG_DATA_HOME/zindorra, else ~/.local/share/zindorra
    std::string logDir;   // $XDG_STATE_HOME/zindorra, else ~/.local/state/zindorra
    std::string logFile;  // <logDir>/zindorra.log
    // $XDG_CONFIG_HOME/zindorra, else ~/.config/zindorra: the window's settings. With
    // --data-dir they stay in that folder, so a folder given is a whole player of its own.
    std::string configDir;
};
using GetEnv = std::function<const char*(const char*)>;
ProgramPaths ResolvePaths(const std::string& dataDirFlag, const GetEnv& getenv);

std::string Usage(const ProgramPaths& paths);

// What the front end cannot reach by itself: the game's registration and the window
// backend (which only the program links; tests run without it).
struct ProgramHooks {
    std::function<void(engine::World&)> registerGame;
    // Runs the window until the player quits (or options.frames have run). Returns the exit code.
    std::function<int(engine::World&, const ProgramOptions&, const ProgramPaths&)> runWindowed;
    std::function<std::shared_ptr<engine::IRenderer>(int w, int h)> makeOffscreenRenderer;
    std::function<std::shared_ptr<engine::IAudioDevice>()> makeAudio;
    std::function<std::shared_ptr<engine::IPlatform>()> makePlatform;
    // Tells a player who started the game from the desktop (no terminal to read) why
    // it does not start: a short message box. Not called for runs without a window.
    std::function<void(const std::string& title, const std::string& text)> showError;
    // Brings the game's window to the front (a second start asked for it). Called from
    // another thread than the window's.
    std::function<void()> raiseWindow;
};

// The whole program. `in`/`out` carry the driver's lines; messages go to `err`.
// Exit codes: 0 done, 1 could not run (no display, folder locked or unusable,
// screenshot not written), 2 wrong flags.
int RunProgram(const std::vector<std::string>& args, const ProgramHooks& hooks, std::istream& in,
               std::ostream& out, std::ostream& err);

// The driver's reach into the save record: the record as JSON, and one field set and
// stored as the game stores it. Shared by `--driver`, the soak bot and the fuzzer.
headless::SaveAccess MakeSaveAccess();

// Holds the data folder's lock file for the life of the object. A second holder on
// the same folder (another process) is refused.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    // False with `error` set when the folder is in use or the lock file cannot be made.
    bool Acquire(const std::string& dataDir, std::string& error);
    bool held() const { return fd_ >= 0; }
    // The folder cannot be written and has no lock file: the run goes on unlocked.
    bool readOnly() const { return readOnly_; }

private:
    int fd_ = -1;
    bool readOnly_ = false;
};

// The resource roots in search order: the extra one (--resources), the roots a build
// tree lists beside its program (resource-roots.txt), <prefix>/share/zindorra of an
// installed program, then <program folder>/resources. Folders that do not exist are left out.
std::vector<std::string> ResourceRoots(const std::string& extra);

}  // namespace app

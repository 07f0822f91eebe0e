// Crash helper: saves the records RecordFor(first), RecordFor(first + 1), … into the
// store in the folder it is given, forever, and writes each number to standard output
// once its save has been committed. The crash test kills it at random moments.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "crash/CrashRecord.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/PrefsStore.h"
#include "profile/Chef_Save_Item.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR FIRST\n", argv[0]);
        return 2;
    }
    engine::Log::SetStderr(false);
    auto prefs = store::OpenPrefsStore(argv[1]);
    if (prefs->health().memoryOnly || prefs->health().damagedSetAside) {
        std::fprintf(stderr, "store did not open cleanly: %s\n", prefs->health().message.c_str());
        return 3;
    }
    engine::WorldServices services;
    services.prefs = prefs;
    services.archive = prefs;  // saves go with their backup rows, as in the game
    engine::World world(services);
    engine::World::SetCurrent(&world);
    auto& record = Info::Chef_Save_Item::Singleton();
    for (int n = std::atoi(argv[2]);; ++n) {
        record = crashtest::RecordFor(n);
        if (!record.Save_Start()) return 4;
        const std::string line = std::to_string(n) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 5;
    }
}

/* Loaded before SQLite into a process under test (LD_PRELOAD). Every statement step
 * goes through here; the steps of a statement whose text is exactly "COMMIT" are
 * counted, and the process kills itself with SIGKILL at the commit named in
 * ZINDORRA_KILL_COMMIT: just before it runs when ZINDORRA_KILL_WHEN is "before", else
 * right after it returned. zindorra_shim_commits() answers the count so far. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long commits;
static long killAt = -1;
static int killBefore;
static int (*realStep)(sqlite3_stmt*);

long zindorra_shim_commits(void) { return commits; }

static void Setup(void) {
    if (realStep) return;
    realStep = (int (*)(sqlite3_stmt*))dlsym(RTLD_NEXT, "sqlite3_step");
    const char* at = getenv("ZINDORRA_KILL_COMMIT");
    if (at && *at) killAt = atol(at);
    const char* when = getenv("ZINDORRA_KILL_WHEN");
    killBefore = when && strcmp(when, "before") == 0;
}

int sqlite3_step(sqlite3_stmt* st) {
    Setup();
    const char* sql = sqlite3_sql(st);
    const int isCommit = sql && strcmp(sql, "COMMIT") == 0;
    if (isCommit && killBefore && commits + 1 == killAt) kill(getpid(), SIGKILL);
    const int rc = realStep(st);
    if (isCommit && rc == SQLITE_DONE) {
        ++commits;
        if (!killBefore && commits == killAt) kill(getpid(), SIGKILL);
    }
    return rc;
}

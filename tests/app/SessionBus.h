#pragma once
// A private session bus for a test: a real dbus-daemon started from a config of our
// own (no service activation, a socket in a temporary folder), and a small
// notification service on it that answers Notify and keeps what it was sent.
#include <dbus/dbus.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable; it hands the test's environment to the
// daemon.
extern char** environ;

namespace apptest {

class SessionBus {
public:
    SessionBus() {
        // The process id separates test programs running side by side, and the object's address
        // separates buses alive in one process.
        dir_ = std::filesystem::temp_directory_path() / ("zindorra-bus-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir_);
        const auto conf = dir_ / "bus.conf";
        // The temporary stream is destroyed at the end of this statement, so the config is flushed
        // and closed before the daemon reads it. With unix:dir the daemon picks the socket's name
        // itself, which is why its address has to be read back.
        std::ofstream(conf) << "<busconfig><type>session</type><listen>unix:dir=" << dir_.string()
                            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                               "<allow own=\"*\"/></policy></busconfig>\n";
        int fds[2];
        if (::pipe(fds) != 0) return;
        // The daemon inherits the pipe's write end under the same number, so that number can be
        // given on its command line.
        const std::string printAddress = "--print-address=" + std::to_string(fds[1]);
        const std::string config = "--config-file=" + conf.string();
        // The array points into config and printAddress, so both strings must outlive the spawn.
        // The nofork option keeps the daemon our direct child, so pid_ is the process to signal
        // and wait for.
        std::vector<char*> argv{const_cast<char*>("dbus-daemon"), const_cast<char*>(config.c_str()),
                                const_cast<char*>("--nofork"), const_cast<char*>(printAddress.c_str()),
                                nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int rc = ::posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            // After a failed spawn the stored pid is unspecified; -1 keeps the destructor from
            // signalling some other process.
            pid_ = -1;
            ::close(fds[0]);
            return;
        }
        // Blocks until the daemon prints its address line. Our copy of the write end is already
        // closed, so a daemon that exits without printing ends the loop with end-of-file instead
        // of hanging it.
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') address_ += c;
        ::close(fds[0]);
    }
    ~SessionBus() {
        StopService();
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        // The error_code overload reports a failed removal without throwing, which would end the
        // program inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would be a second owner of the same daemon, connection and folder.
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Empty when no daemon could be started (the test then says so and skips).
    const std::string& address() const { return address_; }

    struct Notification {
        std::string app, icon, summary, body;
        std::string desktopEntry;  // the "desktop-entry" hint, empty when not sent
    };

    // Takes the notification service's name and answers on a thread of its own.
    bool StartService() {
        DBusError err;
        dbus_error_init(&err);
        // A private connection is not shared with other libdbus users in the process, so
        // StopService may close it.
        conn_ = dbus_connection_open_private(address_.c_str(), &err);
        if (!conn_ || !dbus_bus_register(conn_, &err)) {
            dbus_error_free(&err);
            return false;
        }
        // Without queueing, a name already taken gives an immediate answer instead of a place in
        // line, and anything but primary ownership counts as failure. The connection then stays in
        // conn_ until StopService closes it.
        const int got =
            dbus_bus_request_name(conn_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err);
        dbus_error_free(&err);
        if (got != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) return false;
        // Set before the thread starts; otherwise Serve could see false and return at once.
        running_ = true;
        thread_ = std::thread([this] { Serve(); });
        return true;
    }
    // The join comes before the close because Serve uses conn_ until it returns. A repeated call,
    // such as the destructor's, finds no thread and no connection left.
    void StopService() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (conn_) {
            dbus_connection_close(conn_);
            dbus_connection_unref(conn_);
            conn_ = nullptr;
        }
    }
    std::vector<Notification> received() {
        // Returns a copy, so the caller can read it while the service thread appends.
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // Waits up to `ms` for at least `n` notifications.
    bool WaitFor(size_t n, int ms = 3000) {
        // Polls every 10 ms, so 3000 ms makes 300 rounds; the check after the loop catches an
        // arrival during the last sleep.
        for (int i = 0; i < ms / 10; ++i) {
            if (received().size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return received().size() >= n;
    }

private:
    static void ReadHints(DBusMessageIter* it, Notification& n) {
        if (dbus_message_iter_get_arg_type(it) != DBUS_TYPE_ARRAY) return;
        DBusMessageIter arr;
        dbus_message_iter_recurse(it, &arr);
        while (dbus_message_iter_get_arg_type(&arr) == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter entry, value;
            dbus_message_iter_recurse(&arr, &entry);
            const char* key = nullptr;
            dbus_message_iter_get_basic(&entry, &key);
            dbus_message_iter_next(&entry);
            // The value is wrapped in a variant, so it takes one more descent to reach the string
            // itself.
            dbus_message_iter_recurse(&entry, &value);
            if (key && std::string(key) == "desktop-entry" &&
                dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_STRING) {
                const char* v = nullptr;
                dbus_message_iter_get_basic(&value, &v);
                // Copied into the string because libdbus owns the characters and they go away with
                // the message.
                n.desktopEntry = v;
            }
            dbus_message_iter_next(&arr);
        }
    }
    void Serve() {
        while (running_) {
            // Waits at most 20 ms for traffic, so a cleared running_ is noticed soon and the join
            // stays short.
            dbus_connection_read_write(conn_, 20);
            // One read can bring several messages, so the queue is emptied before waiting again.
            // Messages other than Notify are released without an answer.
            while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
                if (dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) {
                    Notification n;
                    DBusMessageIter it;
                    const char* s = nullptr;
                    if (dbus_message_iter_init(m, &it) &&
                        dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
                        dbus_message_iter_get_basic(&it, &s);
                        n.app = s;
                        // Arguments are taken by position; two steps in a row pass over one that
                        // is not kept.
                        dbus_message_iter_next(&it);  // replaces_id
                        dbus_message_iter_next(&it);
                        dbus_message_iter_get_basic(&it, &s);
                        n.icon = s;
                        dbus_message_iter_next(&it);
                        dbus_message_iter_get_basic(&it, &s);
                        n.summary = s;
                        dbus_message_iter_next(&it);
                        dbus_message_iter_get_basic(&it, &s);
                        n.body = s;
                        dbus_message_iter_next(&it);  // actions
                        dbus_message_iter_next(&it);
                        ReadHints(&it, n);
                    }
                    dbus_uint32_t id;
                    {
                        // The lock covers only the append and the count, not the reply. The list
                        // never shrinks, so ids run 1, 2, 3 and none repeats or is 0.
                        std::lock_guard<std::mutex> lock(mutex_);
                        received_.push_back(n);
                        id = static_cast<dbus_uint32_t>(received_.size());
                    }
                    if (!dbus_message_get_no_reply(m)) {
                        DBusMessage* reply = dbus_message_new_method_return(m);
                        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                        dbus_connection_send(conn_, reply, nullptr);
                        // The connection holds its own reference to a queued reply, so ours is
                        // dropped here.
                        dbus_message_unref(reply);
                    }
                }
                dbus_message_unref(m);
            }
        }
    }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    std::string address_;
    DBusConnection* conn_ = nullptr;
    std::thread thread_;
    // Atomic because the test's thread clears it while the service thread reads it.
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::vector<Notification> received_;
};

}  // namespace apptest

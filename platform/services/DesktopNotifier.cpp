#include "platform/services/DesktopNotifier.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/engine/Log.h"

namespace services {

namespace {
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// The game's name on the desktop: its desktop entry (without ".desktop") and its icon.
constexpr const char* kDesktopId = "org.zindorra.Zindorra";
// Calls to the bus daemon itself answer in well under a millisecond; the cap only
// keeps a wedged bus from holding up the start.
constexpr int kBusTimeoutMs = 500;

// Asks the bus daemon one question whose answer is a boolean or a string list.
DBusMessage* CallDaemon(DBusConnection* c, const char* method, const char* name) {
    DBusMessage* m =
        dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, method);
    if (!m) return nullptr;
    if (name) dbus_message_append_args(m, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusError err;
    dbus_error_init(&err);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, m, kBusTimeoutMs, &err);
    dbus_message_unref(m);
    if (dbus_error_is_set(&err)) {
        engine::Log::Info(std::string("notifications: ") + method + ": " + err.message);
        dbus_error_free(&err);
    }
    return reply;
}

bool HasOwner(DBusConnection* c) {
    DBusMessage* reply = CallDaemon(c, "NameHasOwner", kService);
    if (!reply) return false;
    dbus_bool_t owned = FALSE;
    DBusError err;
    dbus_error_init(&err);
    if (!dbus_message_get_args(reply, &err, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID))
        dbus_error_free(&err);
    dbus_message_unref(reply);
    return owned;
}

// A desktop whose notification daemon starts on first use lists it as activatable.
bool Activatable(DBusConnection* c) {
    DBusMessage* reply = CallDaemon(c, "ListActivatableNames", nullptr);
    if (!reply) return false;
    bool found = false;
    DBusMessageIter it, arr;
    if (dbus_message_iter_init(reply, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
        dbus_message_iter_recurse(&it, &arr);
        while (dbus_message_iter_get_arg_type(&arr) == DBUS_TYPE_STRING) {
            const char* n = nullptr;
            dbus_message_iter_get_basic(&arr, &n);
            if (n && std::string(n) == kService) found = true;
            dbus_message_iter_next(&arr);
        }
    }
    dbus_message_unref(reply);
    return found;
}

// Whatever the bus sent us that nobody waits for (the greeting signals) is let go.
void Drain(DBusConnection* c) {
    dbus_connection_read_write(c, 0);
    while (DBusMessage* m = dbus_connection_pop_message(c)) dbus_message_unref(m);
}
}  // namespace

struct DBusNotifier::Bus {
    DBusConnection* c = nullptr;
    ~Bus() {
        if (!c) return;
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};

DBusNotifier::DBusNotifier(std::string address) : address_(std::move(address)) {}
DBusNotifier::~DBusNotifier() = default;

std::string DBusNotifier::SessionAddress() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
    // Not libdbus's own default: that may try to launch a bus over X11, which a game
    // has no business doing.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        std::string path = std::string(run) + "/bus";
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + path;
    }
    return "";
}

bool DBusNotifier::Connect() {
    if (bus_) return true;
    if (tried_) return false;
    tried_ = true;
    if (address_.empty()) address_ = SessionAddress();
    if (address_.empty()) {
        engine::Log::Info("notifications: no session bus");
        return false;
    }
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* c = dbus_connection_open_private(address_.c_str(), &err);
    if (!c) {
        engine::Log::Info(std::string("notifications: session bus not reachable: ") +
                          (dbus_error_is_set(&err) ? err.message : "unknown error"));
        dbus_error_free(&err);
        return false;
    }
    // The game must never be ended by the bus going away.
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    if (!dbus_bus_register(c, &err)) {
        engine::Log::Info(std::string("notifications: session bus refused us: ") +
                          (dbus_error_is_set(&err) ? err.message : "unknown error"));
        dbus_error_free(&err);
        dbus_connection_close(c);
        dbus_connection_unref(c);
        return false;
    }
    bus_ = std::make_unique<Bus>();
    bus_->c = c;
    return true;
}

bool DBusNotifier::Available() {
    if (available_ >= 0) return available_ == 1;
    available_ = 0;
    if (!Connect()) return false;
    available_ = HasOwner(bus_->c) || Activatable(bus_->c);
    Drain(bus_->c);
    engine::Log::Info(available_ ? "notifications: desktop notification service found"
                                 : "notifications: no notification service on the session bus");
    return available_ == 1;
}

bool DBusNotifier::Show(const std::string& title, const std::string& body) {
    if (!Available()) return false;
    // libdbus refuses (and complains loudly about) texts that are not UTF-8.
    if (!dbus_validate_utf8(title.c_str(), nullptr) || !dbus_validate_utf8(body.c_str(), nullptr)) {
        engine::Log::Warning("notifications: a text is not UTF-8; nothing shown");
        return false;
    }
    if (!dbus_connection_get_is_connected(bus_->c)) {
        engine::Log::Info("notifications: the session bus has gone");
        return false;
    }
    DBusMessage* m = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!m) return false;
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    const char* app = "Zindorra";
    dbus_uint32_t replaces = 0;
    // The icon the package installs in the theme, and the desktop entry it belongs to,
    // so the desktop shows our picture and groups the notice under the game.
    const char* icon = kDesktopId;
    const char* summary = title.c_str();
    const char* text = body.c_str();
    dbus_int32_t expire = -1;
    DBusMessageIter it, sub;
    dbus_message_iter_init_append(m, &it);
    bool ok = dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &text);
    ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &sub) &&
         dbus_message_iter_close_container(&it, &sub);
    ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &sub);
    if (ok) {
        DBusMessageIter entry, value;
        const char* key = "desktop-entry";
        ok = dbus_message_iter_open_container(&sub, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
             dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
             dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &value) &&
             dbus_message_iter_append_basic(&value, DBUS_TYPE_STRING, &icon) &&
             dbus_message_iter_close_container(&entry, &value) &&
             dbus_message_iter_close_container(&sub, &entry);
        ok = dbus_message_iter_close_container(&it, &sub) && ok;
    }
    ok = ok && dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &expire);
    if (!ok) {
        dbus_message_unref(m);
        engine::Log::Warning("notifications: could not build the notification");
        return false;
    }
    // Nothing waits for the answer (the notification's id): the frame goes on.
    dbus_message_set_no_reply(m, TRUE);
    const bool sent = dbus_connection_send(bus_->c, m, nullptr);
    dbus_message_unref(m);
    dbus_connection_flush(bus_->c);
    Drain(bus_->c);
    if (sent) engine::Log::Info("notifications: shown \"" + title + "\"");
    return sent;
}

}  // namespace services

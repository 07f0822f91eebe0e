#pragma once
// Desktop notifications over the session bus, through the freedesktop notification
// service (org.freedesktop.Notifications). Without a session bus, or with no service
// on it, it says so at once and shows nothing: the game goes on as before.
#include <memory>
#include <string>

#include "platform/engine/Services.h"

namespace services {

class DBusNotifier : public engine::INotifier {
public:
    // `address` is a D-Bus address ("unix:path=/run/user/1000/bus"); empty takes the
    // session bus the desktop announces (DBUS_SESSION_BUS_ADDRESS, else
    // $XDG_RUNTIME_DIR/bus when that socket exists).
    explicit DBusNotifier(std::string address = {});
    ~DBusNotifier() override;
    DBusNotifier(const DBusNotifier&) = delete;
    DBusNotifier& operator=(const DBusNotifier&) = delete;

    bool Available() override;
    bool Show(const std::string& title, const std::string& body) override;

    // The session bus address the desktop announces, or "" when there is none.
    static std::string SessionAddress();

private:
    struct Bus;
    bool Connect();
    std::string address_;
    std::unique_ptr<Bus> bus_;
    bool tried_ = false;
    int available_ = -1;  // -1 not asked yet
};

}  // namespace services

#pragma once
// A list of listeners a widget calls when something happens (a button tapped, a
// toggle switched). Invoke works on a copy of the list, so a listener may add or
// remove listeners, or destroy the widget's node, while the event is running.
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& fn : copy) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine

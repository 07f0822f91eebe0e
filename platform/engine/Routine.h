#pragma once
// Routines: C++20 coroutines resumed by the world's scheduler.
//
//   engine::Routine Blink(Text* t) {
//       for (;;) { t->SetAlpha(...); co_await engine::WaitFrame{}; }
//   }
//   auto h = behaviour->StartRoutine(Blink(text));
//   behaviour->StopRoutine(h);
//
// A routine starts running at once, up to its first co_await. WaitSeconds counts
// game (scaled) time, so a routine waiting on it stands still while the time scale
// is 0; WaitSecondsRealtime counts unscaled time. WaitEndOfFrame resumes after every
// Update and the layout of the frame. A routine belongs to the behaviour that
// started it: it stops when that behaviour is destroyed or its node is deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, Frame, Seconds, SecondsRealtime, EndOfFrame, Until, Routine };

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double remaining = 0;
        std::function<bool()> until;
        uint64_t waitRoutine = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    promise_type& Promise() { return h_.promise(); }
    void Resume() {
        if (h_ && !h_.done()) {
            h_.promise().wait = WaitKind::None;
            h_.resume();
        }
    }
    void Reset() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }

private:
    Handle h_{};
};

namespace detail {
template <class F>
struct WaitAwaiter {
    F setup;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { setup(h.promise()); }
    void await_resume() const noexcept {}
};
template <class F>
WaitAwaiter<F> MakeWait(F f) {
    return WaitAwaiter<F>{std::move(f)};
}
}  // namespace detail

struct WaitFrame {
    auto operator co_await() const {
        return detail::MakeWait([](Routine::promise_type& p) { p.wait = WaitKind::Frame; });
    }
};
struct WaitSeconds {
    float seconds;
    auto operator co_await() const {
        float s = seconds;
        return detail::MakeWait([s](Routine::promise_type& p) {
            p.wait = WaitKind::Seconds;
            p.remaining = s;
        });
    }
};
struct WaitSecondsRealtime {
    float seconds;
    auto operator co_await() const {
        float s = seconds;
        return detail::MakeWait([s](Routine::promise_type& p) {
            p.wait = WaitKind::SecondsRealtime;
            p.remaining = s;
        });
    }
};
struct WaitEndOfFrame {
    auto operator co_await() const {
        return detail::MakeWait([](Routine::promise_type& p) { p.wait = WaitKind::EndOfFrame; });
    }
};
// Resumes in the first frame in which the predicate holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> pred;
    auto operator co_await() const {
        auto f = pred;
        return detail::MakeWait([f](Routine::promise_type& p) {
            p.wait = WaitKind::Until;
            p.until = f;
        });
    }
};
// Resumes once another routine (started with StartRoutine) has finished or was stopped.
struct WaitRoutine {
    RoutineHandle routine;
    auto operator co_await() const {
        auto id = routine.id;
        return detail::MakeWait([id](Routine::promise_type& p) {
            p.wait = WaitKind::Routine;
            p.waitRoutine = id;
        });
    }
};

}  // namespace engine

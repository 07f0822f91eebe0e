#pragma once
// The one way game code finds a shared object: a typed slot of the world it runs in.
//
//   Shared objects (the save record, the profile, tables, the buff systems) are made
//   on first use and owned by the slot:          world.slots.Own<Chef_Save_Item>()
//   Objects that live on nodes (managers under the persistent root, scene objects
//   such as the shift) bind themselves when they wake and are unbound by the world
//   when their node goes:                         world.slots.Bind(this) in Awake
//   Anyone asks for either kind the same way:     world.slots.Find<InGame>() (or null)
//
// Nothing is kept in a static: two worlds in one process each see only their own
// objects, and a fresh world (a test, a restart) starts with every slot empty.
#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class WorldSlots {
public:
    WorldSlots() = default;
    ~WorldSlots() { Clear(); }
    WorldSlots(const WorldSlots&) = delete;
    WorldSlots& operator=(const WorldSlots&) = delete;

    // The bound or owned object of type T, or null.
    template <class T>
    T* Find() const {
        const size_t id = IdOf<T>();
        return id < slots_.size() ? static_cast<T*>(slots_[id].object) : nullptr;
    }

    // The shared object of type T, made on first use; destroyed with the world, in
    // reverse order of making, so a later object may still use an earlier one.
    template <class T>
    T& Own() {
        const size_t id = IdOf<T>();
        if (T* found = Find<T>()) return *found;
        // Made before the slot is looked up again: a constructor may make other
        // shared objects, which can grow the slot list.
        auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        Slot& s = SlotOf(id);
        if (s.object) return *static_cast<T*>(s.object);  // the constructor made one itself
        s.object = holder.get();
        s.owned = std::move(holder);
        order_.push_back(id);
        return *static_cast<T*>(s.object);
    }

    // Destroys the owned object of type T; the next Own<T>() makes a fresh one.
    template <class T>
    void Drop() {
        const size_t id = IdOf<T>();
        if (id >= slots_.size()) return;
        std::erase(order_, id);
        Release(slots_[id]);
    }

    // An object living elsewhere (a behaviour on a node) takes the slot of type T.
    // The latest bound wins: a scene built again replaces the one that is going.
    template <class T>
    void Bind(T* object) {
        Slot& s = SlotOf(IdOf<T>());
        if (s.owned) return;  // a type is either owned or bound, never both
        s.object = object;
        if constexpr (std::is_base_of_v<Behaviour, T>) s.behaviour = object;
    }
    // Frees the slot of type T if `object` still holds it.
    template <class T>
    void Unbind(T* object) {
        const size_t id = IdOf<T>();
        if (id < slots_.size() && !slots_[id].owned && slots_[id].object == object) slots_[id] = Slot{};
    }

    // A behaviour going away leaves no slot pointing at it (the world calls this).
    void ForgetBehaviour(const Behaviour* b) {
        if (!b) return;
        for (Slot& s : slots_)
            if (s.behaviour == b) s = Slot{};
    }

    // Owned objects in reverse order of making, then every binding.
    void Clear() {
        while (!order_.empty()) {
            const size_t id = order_.back();
            order_.pop_back();
            Release(slots_[id]);
        }
        slots_.clear();
    }

private:
    struct Slot {
        void* object = nullptr;
        std::shared_ptr<void> owned;           // set for shared objects made here
        const Behaviour* behaviour = nullptr;  // set for bound behaviours
    };

    // A number per type, the same in every world: the slot's index. Only the
    // numbering is process-wide; what a slot holds belongs to its world.
    static size_t NextId() {
        static std::atomic<size_t> next{0};
        return next++;
    }
    template <class T>
    static size_t IdOf() {
        static const size_t id = NextId();
        return id;
    }

    Slot& SlotOf(size_t id) {
        if (id >= slots_.size()) slots_.resize(id + 1);
        return slots_[id];
    }
    static void Release(Slot& s) {
        // Taken out first: the object's destructor may look at (or fill) other slots.
        auto owned = std::move(s.owned);
        s = Slot{};
        owned.reset();
    }

    std::vector<Slot> slots_;
    std::vector<size_t> order_;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

/// Shared subscriber list of one Event; tokens hold it weakly so that a token outliving its
/// event (static destruction order) is harmless.
struct EventSubscribers {
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<void> fn;  // std::function<void(Args...)> behind a type-erased pointer
    };
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    void Remove(std::uint64_t id) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->id == id) {
                entries.erase(it);
                return;
            }
    }
    bool Has(std::uint64_t id) const {
        for (const auto& e : entries)
            if (e.id == id)
                return true;
        return false;
    }
};

/// A subscription. Unsubscribes when destroyed or reset; movable, not copyable. A component
/// keeps its tokens as fields, so destroying it ends its subscriptions (and OnDestroy may
/// Reset them explicitly).
class EventToken {
  public:
    EventToken() = default;
    EventToken(std::weak_ptr<EventSubscribers> list, std::uint64_t id) : list(std::move(list)), id(id) {}
    EventToken(EventToken&& o) noexcept : list(std::move(o.list)), id(o.id) { o.id = 0; }
    EventToken& operator=(EventToken&& o) noexcept {
        if (this != &o) {
            Reset();
            list = std::move(o.list);
            id = o.id;
            o.id = 0;
        }
        return *this;
    }
    EventToken(const EventToken&) = delete;
    EventToken& operator=(const EventToken&) = delete;
    ~EventToken() { Reset(); }

    /// Ends the subscription (no effect when already ended).
    void Reset() {
        if (auto l = list.lock(); l && id)
            l->Remove(id);
        list.reset();
        id = 0;
    }
    /// True while subscribed.
    bool Active() const {
        auto l = list.lock();
        return l && id && l->Has(id);
    }

  private:
    std::weak_ptr<EventSubscribers> list;
    std::uint64_t id = 0;
};

/// A multicast event (declare it static inline in the class that raises it). Subscribers are
/// called in subscription order. Subscribing or unsubscribing during Invoke is safe: a handler
/// removed during the call is not called afterwards; one added during it is called from the
/// next Invoke on.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : subs(std::make_shared<EventSubscribers>()) {}

    /// Adds `handler`; the subscription lasts as long as the returned token.
    [[nodiscard]] EventToken Subscribe(Handler handler) {
        std::uint64_t id = subs->nextId++;
        subs->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return EventToken(subs, id);
    }

    /// Calls every subscriber with `args`.
    void Invoke(Args... args) const {
        auto snapshot = subs->entries;  // shared_ptrs keep handlers alive while they run
        for (const auto& e : snapshot) {
            if (!subs->Has(e.id))
                continue;
            (*static_cast<Handler*>(e.fn.get()))(args...);
        }
    }

    /// True when at least one subscription is live.
    bool HasSubscribers() const { return !subs->entries.empty(); }
    /// Number of live subscriptions.
    int SubscriberCount() const { return int(subs->entries.size()); }
    /// Drops every subscription (tests use it between cases).
    void Clear() { subs->entries.clear(); }

  private:
    std::shared_ptr<EventSubscribers> subs;
};

}  // namespace qv

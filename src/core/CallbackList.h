#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Core {

// Names one subscription to a CallbackList so that it can be removed again. The default token
// names none.
struct CallbackToken {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const CallbackToken&) const = default;
};

// A multicast list of callbacks, called in the order they were added. Main thread only.
//
// The list is copy-on-write: Invoke walks the list as it was when the call began, so a callback
// may add or remove subscriptions (its own included) without disturbing the call in progress;
// what it adds is first called next time, what it removes is still called this time.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    // Subscribes `callback`. An empty callback is not stored and gets the empty token.
    CallbackToken Add(Callback callback) {
        if (!callback) return {};
        auto next = entries_ ? std::make_shared<Entries>(*entries_) : std::make_shared<Entries>();
        const CallbackToken token{nextId_++};
        next->push_back({token, std::move(callback)});
        entries_ = std::move(next);
        return token;
    }

    // Unsubscribes what `token` names. False when it names nothing (already removed, or empty).
    bool Remove(CallbackToken token) {
        if (!token || !entries_) return false;
        auto next = std::make_shared<Entries>(*entries_);
        if (std::erase_if(*next, [&](const Entry& e) { return e.token == token; }) == 0) return false;
        entries_ = next->empty() ? nullptr : std::move(next);
        return true;
    }

    bool HasSubscribers() const { return entries_ != nullptr; }

    void Invoke(Args... args) const {
        if (!entries_) return;
        const std::shared_ptr<const Entries> snapshot = entries_;
        for (const Entry& entry : *snapshot) entry.callback(args...);
    }

private:
    struct Entry {
        CallbackToken token;
        Callback callback;
    };
    using Entries = std::vector<Entry>;

    std::shared_ptr<const Entries> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace Core

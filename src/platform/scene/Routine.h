#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Cxx20.h"
#include "platform/network/Download.h"

namespace Engine {

class Component;
class RoutineScheduler;

// Things a routine can co_await.
struct WaitForSeconds {
    double seconds;  // scaled game time; stands still while the time scale is 0
};
struct WaitForSecondsRealtime {
    double seconds;  // unscaled time
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;  // checked once a frame, after the every-frame handlers
};

// Names a started routine; stays valid (and reads as finished) after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t id_ = 0;
};

// The return type of a routine: a C++20 coroutine that a component starts with StartRoutine.
class [[nodiscard]] Routine {
public:
    enum class Wait { None, Seconds, Realtime, Frame, Until, Routine, Download };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        Component* owner = nullptr;
        uint64_t id = 0;
        Wait wait = Wait::None;
        double until = 0.0;
        int64_t afterFrame = 0;
        std::function<bool()> condition;
        uint64_t awaited = 0;
        Download download;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        struct AwaitRoutine {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        struct AwaitDownload {
            Download download;
            bool await_ready() const noexcept { return download.done(); }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            // A copy: the handle the routine awaited may be a temporary that is gone by then.
            DownloadResult await_resume() const { return download.result(); }
        };

        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitUntil w);
        AwaitRoutine await_transform(RoutineHandle handle);
        // Starts the routine under the same owner and waits until it ends.
        AwaitRoutine await_transform(Routine child);
        // Waits until the download ends (at the routines step of that frame) and gives its result.
        AwaitDownload await_transform(Download download);
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Runs the routines and delayed calls of one scene. Everything happens on the main thread.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine synchronously up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    void Invoke(Component* owner, const std::string& name, double delay, double repeatRate,
                std::function<void()> call);
    void CancelInvoke(Component* owner, const std::string& name);
    void CancelAllInvokes(Component* owner);
    bool IsInvoking(const Component* owner, const std::string& name) const;

    // Resumes every routine whose wait is over and runs the delayed calls that are due.
    void Tick();
    // Stops every routine and drops every delayed call (scene teardown).
    void Clear();

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint64_t id = 0;
        bool running = false;
        bool stopped = false;
        bool done = false;
        std::vector<Entry*> waiters;  // routines that wait for this one to end
    };
    struct Invocation {
        Component* owner;
        std::string name;
        double due;
        double repeatRate;  // < 0: once
        int64_t createdFrame;
        std::function<void()> call;
        bool cancelled = false;
    };

    bool Ready(const Entry& entry) const;
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Compact();
    friend struct Routine::promise_type;
    // Registers `waiter` to go on once the routine `awaited` ends; false when it is not running.
    bool AddWaiter(uint64_t awaited, uint64_t waiter);

    uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<uint64_t, Entry*> byId_;
    // Each owner's routines, so that stopping them (every destroyed component does) does not scan
    // every routine of the scene.
    std::unordered_map<Component*, std::vector<Entry*>> byOwner_;
    std::vector<std::unique_ptr<Invocation>> invocations_;
    bool anyFinished_ = false;
};

}  // namespace Engine

/*
 * Drives coroutines and delayed calls from a single Tick. Each co_await passes through an
 * await_transform overload, which records in the promise what the routine waits for; Ready reads
 * that record and Resume continues the coroutine. When a routine ends or is stopped, Finish
 * destroys its frame and releases the routines waiting for it. Finished entries stay in the
 * containers until Compact runs at the end of Tick, so indices and entry references hold during
 * the pass.
 */
#include "platform/scene/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/base/Log.h"
#include "platform/scene/Time.h"

namespace Engine {
namespace {
// Frame times are sums of doubles such as 1/60; a wait that is due up to this much later still ends.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

// Rethrows to learn the exception's type, then swallows it. The coroutine goes on to its final
// suspend point, so Resume finishes it like one that returned, and its waiters are released.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

// The due time is fixed here: waiting 0.5 at time 2.0 gives 2.5. afterFrame makes even a wait of 0
// seconds last until a later frame.
Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    until = Time::time() + w.seconds;
    afterFrame = Time::frameCount();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::Realtime;
    until = Time::unscaledTime() + w.seconds;
    afterFrame = Time::frameCount();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    afterFrame = Time::frameCount();
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    condition = std::move(w.condition);
    afterFrame = Time::frameCount();
    return {};
}

// Returning true means the routine goes on without suspending: there is no scheduler, or the
// awaited routine is unknown or already over. Otherwise the wait is ended by Finish, not by
// polling.
Routine::promise_type::AwaitRoutine Routine::promise_type::await_transform(RoutineHandle handle) {
    if (!scheduler || !scheduler->AddWaiter(handle.id(), id)) return {true};
    wait = Wait::Routine;
    awaited = handle.id();
    return {false};
}

// Start runs the child up to its first wait. A child that ends within that run can no longer be
// waited for, so the parent continues at once.
Routine::promise_type::AwaitRoutine Routine::promise_type::await_transform(Routine child) {
    if (!scheduler) return {true};
    return await_transform(scheduler->Start(owner, std::move(child)));
}

Routine::promise_type::AwaitDownload Routine::promise_type::await_transform(Download d) {
    if (!d.done()) {
        wait = Wait::Download;
        // The promise keeps its own handle so that Ready can poll the download while the routine
        // is suspended.
        download = d;
    }
    return {std::move(d)};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far has no other owner, so it must go before the handle is
        // overwritten.
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

// Only a routine that was never started still has a handle here; Start takes it away with Release.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

// An empty routine gives a handle with id 0. The returned handle may already read as finished,
// because the routine can end during its first run.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const uint64_t id = nextId_++;
    auto& promise = handle.promise();
    promise.scheduler = this;
    promise.owner = owner;
    promise.id = id;
    auto made = std::make_unique<Entry>();
    made->handle = handle;
    made->owner = owner;
    made->id = id;
    Entry* entry = made.get();
    entries_.push_back(std::move(made));
    byId_[id] = entry;
    byOwner_[owner].push_back(entry);
    // Resuming comes last because the routine may stop itself or await a child in this first run,
    // and both look its id up in byId_.
    Resume(*entry);
    return RoutineHandle(id);
}

void RoutineScheduler::Resume(Entry& entry) {
    entry.running = true;
    // The old wait is wiped before resuming, as the next co_await writes a new one into the same
    // fields during resume().
    entry.handle.promise().wait = Routine::Wait::None;
    entry.handle.promise().download = Download();
    entry.handle.resume();
    entry.running = false;
    // A Stop that came while the routine was running only set a flag; it takes effect here, now
    // that the coroutine is suspended.
    if (entry.stopped || entry.handle.done()) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
    if (entry.done) return;
    const uint64_t id = entry.id;
    // Set before destroy(), since destructors of the routine's locals run there and a Stop from
    // one of them must find nothing left to do.
    entry.done = true;
    entry.handle.destroy();
    entry.handle = nullptr;
    anyFinished_ = true;
    // A routine that waits for this one may go on in the same frame.
    for (Entry* other : entry.waiters) {
        if (other->done || !other->handle) continue;
        auto& promise = other->handle.promise();
        // The id check leaves alone a routine that has since gone on to wait for something else.
        if (promise.wait == Routine::Wait::Routine && promise.awaited == id) promise.wait = Routine::Wait::None;
    }
    entry.waiters.clear();
}

bool RoutineScheduler::AddWaiter(uint64_t awaited, uint64_t waiter) {
    auto target = byId_.find(awaited);
    if (target == byId_.end() || target->second->done) return false;
    if (auto self = byId_.find(waiter); self != byId_.end()) target->second->waiters.push_back(self->second);
    return true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = byId_.find(handle.id());
    if (it == byId_.end() || it->second->done) return;
    Entry& entry = *it->second;
    // A routine cannot be destroyed while it runs; it is finished as soon as it suspends.
    if (entry.running)
        entry.stopped = true;
    else
        Finish(entry);
}

void RoutineScheduler::StopAll(Component* owner) {
    const auto found = byOwner_.find(owner);
    if (found == byOwner_.end()) return;
    // Finishing cannot start routines, so the list stays as it is while it is walked.
    for (Entry* entry : found->second) {
        if (entry->done) continue;
        if (entry->running)
            entry->stopped = true;
        else
            Finish(*entry);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = byId_.find(handle.id());
    return it != byId_.end() && !it->second->done;
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->done; }));
}

// Tells whether a suspended routine may go on now. Timed, frame and condition waits also need a
// later frame than the one they began in. An empty condition counts as met. A wait for a routine
// is false here because Finish turns it into None.
bool RoutineScheduler::Ready(const Entry& entry) const {
    const auto& promise = entry.handle.promise();
    const bool laterFrame = Time::frameCount() > promise.afterFrame;
    switch (promise.wait) {
        case Routine::Wait::None: return true;
        case Routine::Wait::Seconds: return laterFrame && Time::time() + kTimeTolerance >= promise.until;
        case Routine::Wait::Realtime: return laterFrame && Time::unscaledTime() + kTimeTolerance >= promise.until;
        case Routine::Wait::Frame: return laterFrame;
        case Routine::Wait::Until: return laterFrame && (!promise.condition || promise.condition());
        case Routine::Wait::Routine: return false;
        // Downloads end in the step just before the routines, so the waiter goes on in that frame.
        case Routine::Wait::Download: return promise.download.done();
    }
    return false;
}

void RoutineScheduler::Tick() {
    // Routines started during this pass already ran up to their first wait; they are not resumed again.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.done && !entry.running && Ready(entry)) Resume(entry);
    }
    // Routines released by one that just ended go on in the same frame.
    while (anyFinished_) {
        anyFinished_ = false;
        // A waiter may stand before the routine it awaits: with the waiter at index 0 and its
        // child at 1, the first pass has gone by 0 when the child ends. Each resumed routine may
        // end too and set the flag again, so chains unwind within this frame.
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& entry = *entries_[i];
            if (!entry.done && !entry.running && entry.handle.promise().wait == Routine::Wait::None) Resume(entry);
        }
    }

    const int64_t frame = Time::frameCount();
    const double now = Time::time();
    const size_t invocationCount = invocations_.size();
    for (size_t i = 0; i < invocationCount; ++i) {
        Invocation& inv = *invocations_[i];
        if (inv.cancelled || frame <= inv.createdFrame || now + kTimeTolerance < inv.due) continue;
        if (inv.repeatRate < 0.0) {
            // A single call is marked before it runs, so IsInvoking already reads false inside it.
            inv.cancelled = true;
        } else {
            // Stepping from the due time, not from now, avoids drift: due 1.0 with rate 0.5,
            // called at 1.01, is next due at 1.5. The minimum step keeps a rate of 0 moving
            // forward. At most one call is made per Tick, so missed ones catch up frame by frame.
            inv.due += std::max(inv.repeatRate, 1e-6);
        }
        auto call = inv.call;  // the call may cancel or add invocations
        call();
    }
    Compact();
}

// Drops the raw pointers in byId_ and byOwner_ before the entries that own the memory are erased.
// The owner serves only as a map key and is not dereferenced, as its component may be gone by now.
void RoutineScheduler::Compact() {
    std::erase_if(invocations_, [](const auto& inv) { return inv->cancelled; });
    if (std::none_of(entries_.begin(), entries_.end(), [](const auto& e) { return e->done; })) return;
    for (const auto& e : entries_) {
        if (!e->done) continue;
        byId_.erase(e->id);
        auto owned = byOwner_.find(e->owner);
        if (owned == byOwner_.end()) continue;
        std::erase(owned->second, e.get());
        if (owned->second.empty()) byOwner_.erase(owned);
    }
    std::erase_if(entries_, [](const auto& e) { return e->done; });
}

void RoutineScheduler::Invoke(Component* owner, const std::string& name, double delay, double repeatRate,
                              std::function<void()> call) {
    invocations_.push_back(std::make_unique<Invocation>(
        Invocation{owner, name, Time::time() + delay, repeatRate, Time::frameCount(), std::move(call)}));
}

// Only marks the calls; Tick may be walking invocations_, and Compact erases them afterwards.
void RoutineScheduler::CancelInvoke(Component* owner, const std::string& name) {
    for (auto& inv : invocations_)
        if (inv->owner == owner && inv->name == name) inv->cancelled = true;
}

void RoutineScheduler::CancelAllInvokes(Component* owner) {
    for (auto& inv : invocations_)
        if (inv->owner == owner) inv->cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const auto& inv) { return !inv->cancelled && inv->owner == owner && inv->name == name; });
}

// Waiters are not released, as every routine goes. nextId_ keeps counting, so a handle from before
// cannot match a routine started later.
void RoutineScheduler::Clear() {
    for (auto& entry : entries_) {
        if (!entry->done && entry->handle) {
            entry->handle.destroy();
            entry->handle = nullptr;
        }
        entry->done = true;
    }
    entries_.clear();
    byId_.clear();
    byOwner_.clear();
    invocations_.clear();
}

}  // namespace Engine

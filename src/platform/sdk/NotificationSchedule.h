#pragma once

#include <vector>

#include "platform/sdk/LocalNotification.h"
#include "platform/sdk/NotificationService.h"

namespace Engine {

// When each scheduled notification is due, on a clock of seconds that the caller drives: a
// notification of delay d scheduled at t is due at t + d; one with a repeat interval r is due again
// at t + d + r, t + d + 2r, ... A clock that jumps past several showings shows it once and goes on
// from the next showing after now, as a phone that was asleep does.
class NotificationSchedule {
public:
    void Add(const LocalNotification& notification, double now);
    void Cancel(int id);
    // The notifications due at `now`, in the order they fell due; repeating ones stay scheduled.
    std::vector<LocalNotification> TakeDue(double now);
    std::vector<ScheduledNotification> Entries() const;
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        LocalNotification notification;
        double due;
    };
    std::vector<Entry> entries_;
};

}  // namespace Engine

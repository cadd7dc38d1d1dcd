/*
 * Keeps the waiting notifications in an unsorted list with absolute due times, fixed from the
 * caller's clock when they are added. TakeDue copies out what has fallen due, moves repeating
 * entries past now and drops the others; Entries sorts a copy of what remains.
 */
#include "platform/sdk/NotificationSchedule.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
// Negative delays count as zero, so such a notification is due at once; a repeat of zero or less
// means none.
double Seconds(int64_t milliseconds) { return static_cast<double>(std::max<int64_t>(milliseconds, 0)) / 1000.0; }
}  // namespace

void NotificationSchedule::Add(const LocalNotification& notification, double now) {
    Cancel(notification.id);
    entries_.push_back({notification, now + Seconds(notification.delayMs)});
}

void NotificationSchedule::Cancel(int id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.notification.id == id; });
}

std::vector<LocalNotification> NotificationSchedule::TakeDue(double now) {
    std::vector<Entry> due;
    for (Entry& entry : entries_)
        if (entry.due <= now) due.push_back(entry);
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.due < b.due; });
    for (Entry& entry : entries_) {
        if (entry.due > now) continue;
        const double repeat = Seconds(entry.notification.repeatMs);
        if (repeat <= 0.0) continue;
        // Intervals already missed are skipped: due at 10, repeat 5 and now 22 give missed = 2 and
        // a new due time of 25.
        const double missed = std::floor((now - entry.due) / repeat);
        entry.due += (missed + 1.0) * repeat;
    }
    // Repeating entries have moved on by now, so this removes the one-shot ones.
    std::erase_if(entries_, [now](const Entry& entry) { return entry.due <= now; });
    std::vector<LocalNotification> shown;
    shown.reserve(due.size());
    for (const Entry& entry : due) shown.push_back(entry.notification);
    return shown;
}

std::vector<ScheduledNotification> NotificationSchedule::Entries() const {
    std::vector<ScheduledNotification> list;
    list.reserve(entries_.size());
    for (const Entry& entry : entries_) list.push_back({entry.notification.id, entry.due});
    std::stable_sort(list.begin(), list.end(),
                     [](const ScheduledNotification& a, const ScheduledNotification& b) { return a.due < b.due; });
    return list;
}

}  // namespace Engine

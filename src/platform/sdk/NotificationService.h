#pragma once

#include <vector>

#include "platform/sdk/LocalNotification.h"

namespace Engine {

// A notification that is waiting to be shown.
struct ScheduledNotification {
    int id;
    double due;  // seconds of the game's unscaled clock
};

// The phone's local notification service as the game sees it: schedule, clear what is shown.
// Notifications are delivered while the game runs.
class NotificationService {
public:
    virtual ~NotificationService() = default;

    // Shows `notification` after its delay (and again every repeat interval, when it has one). A
    // notification of the same id still waiting is replaced.
    virtual void Schedule(const LocalNotification& notification) = 0;
    // Takes away every notification of the game that is on screen; the scheduled ones stay.
    virtual void ClearShown() = 0;
    // What is waiting, soonest first.
    virtual std::vector<ScheduledNotification> Scheduled() const = 0;
};

}  // namespace Engine

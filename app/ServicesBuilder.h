#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Scene;
}
struct SceneParts;

// Builds the publisher's services around the game, last, into `parts`: the social SDK and its
// FacebookManager (waiting, inactive, for DataManager to activate it), the local notifications and
// the Notifier, the rate-us dialog (opened by the upgrade panel's rate button and after payouts) and
// the privacy button's OruSocialButtons on the settings panel. The start-up control's test
// notification goes to the same service, and the development menu gets the actions below.
class ServicesBuilder {
public:
    // The start-up control's test notification has an id of its own beside the Notifier's 1 to 4.
    static constexpr int kTestNotificationId = 5;

    static void Build(Engine::Scene& scene, SceneParts& parts);

    // What the development menu offers of these services, in its order: the Notifier's four
    // notifications, the social SDK's sheet and the rate-us dialog.
    struct DevelopmentAction {
        std::string label;
        std::function<void()> run;
    };
    static std::vector<DevelopmentAction> DevelopmentActions(const SceneParts& parts);
};

#pragma once

namespace Engine {
class Scene;
}
struct SceneParts;

// Builds the publisher's services around the game, last, into `parts`: the social SDK and its
// FacebookManager (waiting, inactive, for DataManager to activate it), the local notifications and
// the Notifier, the rate-us dialog (opened by the upgrade panel's rate button and after payouts) and
// the privacy button's OruSocialButtons on the settings panel.
class PublisherBuilder {
public:
    static void Build(Engine::Scene& scene, SceneParts& parts);
};

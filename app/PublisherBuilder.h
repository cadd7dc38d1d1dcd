#pragma once

namespace Engine {
class Scene;
}
struct SceneParts;

// The publisher's services of the main scene: the templates of the consent and no-connection
// popups and of the cross-promotion canvas, the OruUnifiedCreator that hands them to the start-up
// control, and the development menu with the creator's buttons. After the ads: the creator talks
// to the ads manager.
class PublisherBuilder {
public:
    static constexpr const char* kConsentPopupTemplate = "GDPRPopup";
    static constexpr const char* kNoInternetPopupTemplate = "InternetConnectionPopup";

    static void Build(Engine::Scene& scene, SceneParts& parts);

    // The popups' templates (also for tests that show a popup on its own).
    static void RegisterTemplates();

private:
    // The cross-promotion canvas, with what its banner is handed from the scene.
    static void RegisterCrossPromoCanvas(const SceneParts& parts);
    static void BuildDevelopmentMenu(Engine::Scene& scene, SceneParts& parts);
};

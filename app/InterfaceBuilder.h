#pragma once

#include "WidgetKit.h"

namespace Engine {
class Scene;
}
struct SceneParts;
struct Upgrade;

// Builds the interface of the main scene, piece by piece, into `parts`, over the widget kit: the
// casting bar, the idle screen (the cast control, the money label, the catch counter, the cast
// result), the upgrade panel with its buttons and dialogs, and the payout (the running total, the
// collect panel, the offline-earnings bar, the keyboard layers of every panel). Each piece is handed
// the partners it needs from what is already built.
class InterfaceBuilder {
public:
    InterfaceBuilder(Engine::Scene& scene, SceneParts& parts);

    void BuildCastingBar();
    void BuildIdleScreen();
    // Also the model's savers: the first-run defaults and the snapshot.
    void BuildUpgradePanel();
    // After the ads manager: its placeholder takes the keys over every panel.
    void BuildPayout();

private:
    struct UpgradeButton;
    UpgradeButton BuildUpgradeButton(Engine::UI::Rect& idle, const Upgrade& upgrade);
    Engine::UI::Button* BuildSettingsRow(Engine::UI::Rect& body, float y, const char* key, const char* icon,
                                         Engine::UI::Image*& image);
    Engine::UI::Button* BuildWideButton(Engine::UI::Rect& body, const char* name, Engine::Vec2 at, const char* sprite,
                                        const char* key, bool adMarker);
    Engine::UI::Text* BuildAmount(Engine::UI::Rect& body, float y);
    void BuildCollectPanel();
    void BuildOfflineBar();
    void BindDialogKeys();
    // What helps a player with the panel (InterfaceHelp.cpp): the one-time upgrade hint, the shake
    // of an upgrade the coins do not cover, the settings panel's version line.
    void BuildPanelHelp(Engine::UI::Rect& settingsBody);

    Engine::Scene& scene_;
    SceneParts& parts_;
    WidgetKit kit_;
    Engine::UI::Canvas* payoutCanvas_ = nullptr;
};

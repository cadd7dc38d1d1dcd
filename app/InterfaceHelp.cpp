#include "InterfaceBuilder.h"

#include "SceneParts.h"
#include "cycle/RotatingBar.h"
#include "economy/ButtonScript.h"
#include "economy/RefusedTap.h"
#include "economy/Upgrade.h"
#include "economy/UpgradeHint.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/GameObject.h"

namespace ui = Engine::UI;
using ui::Anchors;
using Palette = WidgetKit::Palette;
using ui::TextEffect;

void InterfaceBuilder::BuildPanelHelp(ui::Rect& settingsBody) {
    ButtonScript* panel = parts_.panel;
    ui::Rect& idle = *parts_.idleScreen->GetComponent<ui::Rect>();

    // A tap on an upgrade the coins do not cover shakes it, with a soft sound.
    const auto refused = Engine::AudioClip::Load("sounds/refused.wav");
    for (const Upgrade& upgrade : Upgrade::All()) {
        ui::Button* button = panel->*upgrade.button;
        auto* shake = button->gameObject().AddComponent<RefusedTap>();
        shake->button = button;
        shake->clip = refused;
    }

    // The upgrade hint: a hand pointing down at an affordable upgrade, its line above the hand.
    ui::Rect* hint = ui::CreateElement(scene_, "Upgrade Tutor", idle, Anchors::Bottom(), {0, 580}, {420, 260});
    ui::Text* line = kit_.Label(*hint, {.name = "Line", .anchors = Anchors::Top(), .at = {0, -40}, .size = {520, 80},
                                        .fontSize = 46, .key = "UPGRADE_HINT", .effect = TextEffect::Outline,
                                        .effectColor = Palette::kWaterOutline, .wrap = false});
    kit_.Picture(*hint, {.name = "Hand", .anchors = Anchors::Bottom(), .at = {-16, 75}, .size = {130, 150},
                         .sprite = "tap_hand_down.svg"});
    auto* pointer = hint->gameObject().AddComponent<UpgradeHint>();
    pointer->line = line->GetComponent<ui::Rect>();
    for (const Upgrade& upgrade : Upgrade::All()) pointer->buttons.push_back(panel->*upgrade.button);
    // One hint at a time: the cast hint stands where this one points from.
    pointer->covers = parts_.bar->castHint->GetComponent<ui::Rect>();
    hint->gameObject().SetActive(false);
    panel->upgradeTutor = &hint->gameObject();

    // The version, from the one place it is set (the build's project version).
    panel->versionText = kit_.Label(settingsBody, {.name = "Version", .anchors = Anchors::Bottom(), .at = {0, 50},
                                                   .size = {700, 44}, .fontSize = 32, .color = Palette::kInk});
}

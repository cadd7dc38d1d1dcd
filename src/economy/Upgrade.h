#pragma once

#include <array>

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine
class ButtonScript;
class DataManager;
struct UpgradesConfig;

// One upgrade of the panel, described once. The model (DataManager), the panel's handlers, labels
// and refresh (ButtonScript), the builder that makes its button and the state dump all read it from
// here, so that the three upgrades are one piece of code run three times.
//
// A level of −1 means never bought and selects the start value; level n selects entry n of the
// upgrade's table, or of its formula.
struct Upgrade {
    // The part of the game a step changes besides the model.
    enum class Effect {
        HookDepth,     // the hook sinks to the new line length
        BaitCapacity,  // the bait holds the new catch limit
        None,          // read at the next start (offline earnings)
    };

    const char* name;           // its key in the state dump
    const char* levelKey;       // preference key of its level
    int DataManager::*level;    // the model's field holding the level

    // The value at a table index: the entry, or the start value for −1 and past the table's end.
    int (*valueAt)(const UpgradesConfig& config, int index);
    // The value at a level, as the game plays it (offline earnings keep their formula past the
    // table's 64 levels).
    int (*value)(const UpgradesConfig& config, int level);
    // The coins the step from `level` costs when it adds `gain`.
    int (*price)(int gain, int level);
    // The highest level a step may reach, and the highest a save may hold.
    int (*lastLevel)(const UpgradesConfig& config);
    int (*lastSavedLevel)(const UpgradesConfig& config);
    Effect effect;

    // The panel's multiplier of the upgrade, saved under `multiplierKey` (a first run stores 1.25;
    // nothing computes with it). A paid step grows it by `multiplierStep` and stores it again when
    // `storedByPaidStep`.
    const char* multiplierKey;
    float ButtonScript::*multiplier;
    bool storedByPaidStep;
    float multiplierStep;

    // The value label: "{0}" is what the next step adds, "{1}" its unit in the language shown. The
    // panel's first labels have forms of their own until its first refresh, which the panel runs
    // when it first shows. The unit is the text of `unitKey` as written (a symbol: "m", "/min"),
    // or, without one, the panel's fish word in the plural form the count takes.
    const char* firstLabel;
    const char* label;
    const char* unitKey;

    // The panel's parts of it, and whether its next step is offered for a rewarded ad.
    Engine::UI::Button* ButtonScript::*button;
    Engine::UI::Text* ButtonScript::*valueText;
    Engine::UI::Text* ButtonScript::*priceText;
    Engine::GameObject* ButtonScript::*adMarker;
    bool ButtonScript::*offered;

    // How the builder makes its button on the idle screen (sprites under sprites/ui/).
    const char* buttonName;
    float buttonX;
    const char* buttonSprite;
    const char* icon;
    const char* titleKey;

    // The three, in the panel's order: line length, catch limit, offline earnings.
    static const std::array<Upgrade, 3>& All();
    static const Upgrade& Length() { return All()[0]; }
    static const Upgrade& Catch() { return All()[1]; }
    static const Upgrade& Earn() { return All()[2]; }
};

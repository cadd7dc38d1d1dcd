#pragma once

#include "platform/base/Math.h"
#include "platform/ui/UI.h"

// The few widgets every panel of the game is made of, each from an option struct whose fields carry
// their defaults (positions and sizes in reference pixels of the 1080 × 1920 canvas, y up from the
// anchors; sprites under sprites/ui/). Write only what differs from the default:
//     kit.Label(body, {.name = "Title", .anchors = Anchors::Top(), .at = {0, -120}, .size = {700, 100},
//                      .fontSize = 72, .color = Palette::kInk, .key = "SETTINGS"});
class WidgetKit {
public:
    // The game's colours.
    struct Palette {
        static constexpr Engine::Color kWhite = Engine::Color::White();
        static constexpr Engine::Color kInk = Engine::Color::FromRgba8(28, 62, 110);       // text on the light panels
        static constexpr Engine::Color kGold = Engine::Color::FromRgba8(255, 226, 92);     // coins: the balance, amounts
        static constexpr Engine::Color kPrice = Engine::Color::FromRgba8(255, 236, 120);   // an upgrade's price
        static constexpr Engine::Color kResult = Engine::Color::FromRgba8(255, 241, 118);  // the cast's grade
        static constexpr Engine::Color kLabelShadow{0.05f, 0.12f, 0.2f, 0.75f};  // under white labels on buttons
        static constexpr Engine::Color kGoldOutline{0.35f, 0.15f, 0.0f, 0.9f};   // around large gold figures
        static constexpr Engine::Color kWaterOutline{0.02f, 0.12f, 0.25f, 0.8f}; // around labels over the water
        static constexpr Engine::Color kMoneyOutline{0.15f, 0.1f, 0.0f, 0.8f};
        static constexpr Engine::Color kDim{0.0f, 0.03f, 0.08f, 0.6f};           // the screen behind a dialog
        static constexpr Engine::Color kDimOverWater{0.0f, 0.03f, 0.08f, 0.55f}; // behind the payout's panels
        static constexpr Engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
    };

    struct TextOptions {
        const char* name = "Text";
        Engine::UI::Anchors anchors = Engine::UI::Anchors::Center();
        Engine::Vec2 at{};
        Engine::Vec2 size{100.0f, 100.0f};
        float fontSize = 48.0f;        // reference pixels
        Engine::Color color = Palette::kWhite;
        const char* key = nullptr;     // localization key; without one the caller sets the text
        Engine::UI::TextEffect effect = Engine::UI::TextEffect::None;
        Engine::Color effectColor{0.0f, 0.0f, 0.0f, 0.6f};
        Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter;
        // A text longer than its box (a German or Turkish label) shrinks to fit it, down to this
        // share of `fontSize`; 0 lets it run over.
        float shrinkTo = 0.45f;
        bool wrap = true;  // off for a button's label: one line, shrunk to fit
    };
    struct ImageOptions {
        const char* name = "Image";
        Engine::UI::Anchors anchors = Engine::UI::Anchors::Center();
        Engine::Vec2 at{};
        Engine::Vec2 size{100.0f, 100.0f};
        const char* sprite = nullptr;  // none: a plain rectangle of `color`
        Engine::Color color = Palette::kWhite;
        bool raycastTarget = false;    // whether taps stop at it
    };
    struct ButtonOptions {
        const char* name = "Button";
        Engine::UI::Anchors anchors = Engine::UI::Anchors::Center();
        Engine::Vec2 at{};
        Engine::Vec2 size{100.0f, 100.0f};
        const char* sprite = nullptr;  // its background; none: an invisible button
        const char* icon = nullptr;    // drawn over it, inset by `iconInset` on every side
        float iconInset = 0.0f;
    };
    struct ModalOptions {
        const char* name = "Dialog";
        Engine::Vec2 size{900.0f, 1100.0f};  // the panel's
        Engine::Vec2 at{};                     // the panel's, from the middle of the screen
        Engine::Color dim = Palette::kDim;
        const char* titleKey = nullptr;      // a title at the top of the panel
        bool closeButton = false;            // a close button at its top right corner
    };
    // A button as made: its rectangle (for what goes on it) and its icon, when it has one.
    struct Pressable {
        Engine::UI::Button* button = nullptr;
        Engine::UI::Rect* rect = nullptr;
        Engine::UI::Image* icon = nullptr;
    };
    // A dialog: the dimmed screen (the root, shown and hidden as one), the panel on it and, when
    // asked for, its close button.
    struct Modal {
        Engine::GameObject* root = nullptr;
        Engine::UI::Rect* body = nullptr;
        Engine::UI::Button* close = nullptr;
    };

    explicit WidgetKit(Engine::Scene& scene) : scene_(scene) {}

    // A bold label that never takes a tap.
    Engine::UI::Text* Label(Engine::Component& parent, const TextOptions& options) const;
    Engine::UI::Image* Picture(Engine::Component& parent, const ImageOptions& options) const;
    Pressable Button(Engine::Component& parent, const ButtonOptions& options) const;
    Modal Dialog(Engine::UI::Canvas& canvas, const ModalOptions& options) const;

    Engine::Scene& scene() const { return scene_; }

private:
    Engine::Scene& scene_;
};

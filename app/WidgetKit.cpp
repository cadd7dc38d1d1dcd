/*
 * Turns option structs into interface elements under a given parent, with the game's common look.
 * The larger pieces are made from the smaller: a button's icon is a Picture, and a dialog's title
 * and close button are a Label and a Button, so a change to one of these shows in the others.
 * Sprites are named by file alone and looked up under sprites/ui/.
 */
#include "WidgetKit.h"

#include <string>

#include "platform/scene/GameObject.h"
#include "publisher/UILocalization.h"

namespace ui = Engine::UI;

namespace {
Engine::Sprite UiSprite(const char* file) { return Engine::Sprite(std::string("sprites/ui/") + file); }
}  // namespace

ui::Text* WidgetKit::Label(Engine::Component& parent, const TextOptions& o) const {
    auto* text = ui::Create<ui::Text>(scene_, o.name, parent, o.anchors, o.at, o.size);
    text->SetFontSize(o.fontSize);
    text->SetBold(true);
    text->SetColor(o.color);
    // A label lets taps through, so text laid over a button does not take the button's clicks.
    text->SetRaycastTarget(false);
    if (o.alignment != ui::TextAnchor::MiddleCenter) text->SetAlignment(o.alignment);
    if (o.key) text->gameObject().AddComponent<Oru::Localization::UILocalization>()->Key(o.key);
    if (o.effect != ui::TextEffect::None) text->SetEffect(o.effect, o.effectColor);
    // shrinkTo is a share of the font size: 40 with 0.5 may shrink to 20. At zero or below the
    // size stays fixed.
    if (o.shrinkTo > 0.0f) text->SetBestFit(true, o.fontSize * o.shrinkTo);
    if (!o.wrap) text->SetWrap(false);
    return text;
}

ui::Image* WidgetKit::Picture(Engine::Component& parent, const ImageOptions& o) const {
    auto* image = ui::Create<ui::Image>(scene_, o.name, parent, o.anchors, o.at, o.size);
    if (o.sprite) image->SetSprite(UiSprite(o.sprite));
    image->SetColor(o.color);
    image->SetRaycastTarget(o.raycastTarget);
    return image;
}

WidgetKit::Pressable WidgetKit::Button(Engine::Component& parent, const ButtonOptions& o) const {
    Pressable made;
    // Without a sprite the button's own image is clear, so only the icon is seen, as on a dialog's
    // close button.
    made.button = ui::CreateButton(scene_, o.name, parent, o.anchors, o.at, o.size,
                                   o.sprite ? UiSprite(o.sprite) : Engine::Sprite{}, {},
                                   o.sprite ? Palette::kWhite : Palette::kClear);
    made.rect = made.button->GetComponent<ui::Rect>();
    if (o.icon) {
        // The inset applies to both sides, hence the factor of two: an inset of 15 on a 120 wide
        // button leaves a 90 wide icon.
        const Engine::Vec2 inset = o.iconInset > 0.0f ? Engine::Vec2{-2.0f * o.iconInset, -2.0f * o.iconInset} : Engine::Vec2{};
        made.icon = Picture(*made.rect, {.name = "Icon", .anchors = ui::Anchors::Stretch(), .size = inset, .sprite = o.icon});
    }
    return made;
}

WidgetKit::Modal WidgetKit::Dialog(ui::Canvas& canvas, const ModalOptions& o) const {
    Modal made;
    // The panel is made inside this element, so switching the returned root off hides the dimming
    // and the dialog together.
    ui::Rect* dim = ui::CreateElement(scene_, o.name, canvas, ui::Anchors::Stretch(), {0, 0}, {0, 0});
    dim->gameObject().AddComponent<ui::Image>()->SetColor(o.dim);
    made.root = &dim->gameObject();
    auto* panel = ui::Create<ui::Image>(scene_, "Panel", *dim, ui::Anchors::Center(), o.at, o.size);
    panel->SetSprite(UiSprite("panel.svg"));
    made.body = panel->GetComponent<ui::Rect>();
    if (o.titleKey)
        Label(*made.body, {.name = "Title", .anchors = ui::Anchors::Top(), .at = {0, -120}, .size = {700, 100},
                           .fontSize = 72, .color = Palette::kInk, .key = o.titleKey});
    if (o.closeButton)
        made.close = Button(*made.body, {.name = "Close", .anchors = ui::Anchors::TopRight(), .at = {-40, -40},
                                         .size = {120, 120}, .icon = "icon_close.svg"})
                         .button;
    // The dialog is returned active and its close button without a handler; both are left to the
    // caller.
    return made;
}

/*
 * Creates a text element under the given parent, applies the fixed and passed-in styling, and
 * leaves translation to a component on the same object.
 */
#include "InterfaceText.h"

#include "platform/scene/GameObject.h"
#include "publisher/UILocalization.h"

Engine::UI::Text* PanelText(Engine::Scene& scene, const char* name, Engine::UI::Rect& parent, Engine::UI::Anchors anchors,
                            Engine::Vec2 position, Engine::Vec2 size, float fontSize, Engine::Color color,
                            const char* key) {
    auto* text = Engine::UI::Create<Engine::UI::Text>(scene, name, parent, anchors, position, size);
    text->SetFontSize(fontSize);
    text->SetBold(true);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    // Without a key no component is added, so the caller supplies the text.
    if (key) text->gameObject().AddComponent<Oru::Localization::UILocalization>()->Key(key);
    return text;
}

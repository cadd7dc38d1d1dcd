#pragma once

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Engine::UI {
class Text;
}

// A text that says its piece and goes: from its start it fades in over 0.4 s, stays 1 s, fades out
// over 2 s and then switches its object off. It fades once per start; to say it again, start a
// new one (ReplaceOn). Without a text on its object it logs "Text is null" and does nothing.
class ShowWithHideText : public Engine::Component {
public:
    static constexpr float kFadeIn = 0.4f;
    static constexpr float kHold = 1.0f;
    static constexpr float kFadeOut = 2.0f;

    Engine::UI::Text* currentText = nullptr;  // the text on this object, taken at start

    void Start() override;

    // Shows the text on `object` again from the start: its running fade (if any) is dropped and a
    // fresh one begins when the new component starts; until then the text is clear.
    static ShowWithHideText* ReplaceOn(Engine::GameObject& object);

private:
    void SetAlpha(float alpha);
    Engine::Tween fade_;
};

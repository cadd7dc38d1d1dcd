#pragma once

#include <string>

#include "platform/base/Math.h"

namespace Oru::Localization {

// What a text output must offer to show localized text. UILocalization looks for it among the
// components of its own object, so the engine's text components need no knowledge of
// localization: the interface text widget and the world text label each implement it next to
// their Engine::Component base (class Text : public Engine::Component, public ITextTarget), or a
// two-line adapter component in game code does it for them.
//
// It derives from nothing on purpose: GameObject::GetComponent<ITextTarget>() finds it with a
// cross-cast, and a component class may add it without a second Engine::Component base.
class ITextTarget {
public:
    // Where the text is drawn: on the screen canvas or in the world (a text mesh).
    enum class Surface { Interface, World };

    virtual ~ITextTarget() = default;

    // Replaces the whole text; "\n" starts a new line.
    virtual void SetText(std::string text) = 0;
    virtual void SetColor(Engine::Color color) = 0;
    virtual Surface TextSurface() const { return Surface::Interface; }
};

}  // namespace Oru::Localization

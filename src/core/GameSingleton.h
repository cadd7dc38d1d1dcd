#pragma once

#include <string_view>

#include "core/BasicSingleton.h"

namespace Game {

// Game::Singleton's own template marker, used exactly like the global PrefabAttribute:
//     static constexpr Game::PrefabAttribute prefab{"TemplateName"};
// The global Singleton ignores it, and this copy ignores the global one.
class PrefabAttribute {
public:
    constexpr PrefabAttribute() = default;
    // Keeps a view of `name` so that the marker can be constexpr; give it static text.
    constexpr explicit PrefabAttribute(std::string_view name) : _name(name) {}

    constexpr std::string_view Name() const { return _name; }

private:
    std::string_view _name;
};

// The scene singleton of namespace Game; see Core::BasicSingleton for the whole contract.
template <class T>
class Singleton : public Core::BasicSingleton<T, PrefabAttribute> {};

}  // namespace Game

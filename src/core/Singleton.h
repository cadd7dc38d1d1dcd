#pragma once

#include <string_view>

#include "core/BasicSingleton.h"

// Names the object template that Singleton<T>::Instance() builds when the scene has no instance of
// T. A class carries it as a public static member named `prefab`:
//     class Shop : public Singleton<Shop> {
//     public:
//         static constexpr PrefabAttribute prefab{"ShopWindow"};
//     };
// PrefabAttribute{} (name "") means the template named like the class. Game::Singleton ignores it.
class PrefabAttribute {
public:
    constexpr PrefabAttribute() = default;
    // Keeps a view of `name` so that the marker can be constexpr; give it static text.
    constexpr explicit PrefabAttribute(std::string_view name) : _name(name) {}

    constexpr std::string_view Name() const { return _name; }

private:
    std::string_view _name;
};

// The scene singleton of the global namespace; see Core::BasicSingleton for the whole contract.
template <class T>
class Singleton : public Core::BasicSingleton<T, PrefabAttribute> {};

#pragma once

#include <functional>
#include <string>

namespace Engine {

class GameObject;

// A named object template: a function that builds an object tree under the root it is given.
// Instantiating it names the root "<name>(Clone)"; see Scene::Instantiate.
using TemplateBuilder = std::function<void(GameObject& root)>;

// The game's library of templates, looked up by name like files in a resource folder.
class Templates {
public:
    static void Register(const std::string& name, TemplateBuilder builder);
    static void Unregister(const std::string& name);
    // nullptr when no template has that name.
    static const TemplateBuilder* Find(const std::string& name);
};

}  // namespace Engine

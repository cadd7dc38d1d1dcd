/*
 * Does the type-independent work of the singleton lookup. A missing scene or a duplicate instance
 * throws, since the lookup has no sound answer then, while a template that cannot be built only
 * logs and gives nullptr, after which Instance() falls back to a plain new object.
 */
#include "core/BasicSingleton.h"

#include <exception>

#include "platform/base/Log.h"

namespace Core::Detail {

Engine::Scene& SceneFor(std::string_view fullName) {
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene) throw std::logic_error("Singleton: no current scene to find " + std::string(fullName) + " in");
    return *scene;
}

void ReportTooMany(std::size_t count, std::string_view shortName) {
    const std::string type(shortName);
    Engine::Log::Error("Singleton: there are " + std::to_string(count) + " of " + type);
    throw TooManySingletonsError("Too many (" + std::to_string(count) + ") prefab singletons of type: " + type);
}

Engine::GameObject* InstantiatePrefab(Engine::Scene& scene, const std::string& templateName,
                                      std::string_view fullName) {
    std::string message;
    try {
        // Only success leaves here; a null result and an exception both go on to the one log entry
        // below.
        if (Engine::GameObject* clone = scene.Instantiate(templateName)) return clone;
        message = "no object template is named \"" + templateName + "\"";
    } catch (const std::exception& e) {
        // Caught here so that a throwing template does not stop Instance() from returning an
        // object.
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    // No stack trace is at hand in C++; where the attempt was made says as much here.
    const std::string trace =
        "  at " + std::string(fullName) + ".Instance, instantiating template \"" + templateName + "\"";
    Engine::Log::Error("could not instantiate prefab even though prefab attribute was set: " + message + "\n" +
                       trace);
    return nullptr;
}

}  // namespace Core::Detail

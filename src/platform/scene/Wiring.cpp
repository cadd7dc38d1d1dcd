/*
 * Finds links that were left empty when the scene was built. Check visits each component, and
 * those that are Linked report their partners through Need, which turns an empty one into a line
 * of text.
 */
#include "platform/scene/Wiring.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Engine {

namespace {
std::string ClassName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter; if it fails,
    // the raw type name is used.
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          std::free);
    return status == 0 && readable ? readable.get() : mangled;
}
}  // namespace

void Wiring::Need(const std::string& link, const void* partner) {
    if (partner) return;
    missing_.push_back("Wiring: " + ClassName(*component_) + " on '" + component_->gameObject().name() + "' has no " + link);
}

std::vector<std::string> Wiring::Check(const Scene& scene) {
    Wiring wiring;
    // Inactive objects are part of the scene too (a closed dialog, the placeholder ad).
    for (const auto& object : scene.objects())
        for (const auto& component : object->components())
            if (const auto* linked = dynamic_cast<const Linked*>(component.get())) {
                // Need takes the class and object names from component_, so it must be set before
                // DeclareLinks runs.
                wiring.component_ = component.get();
                linked->DeclareLinks(wiring);
            }
    for (const std::string& line : wiring.missing_) Log::Error(line);
    return wiring.missing_;
}

}  // namespace Engine

/*
 * Holds the builders in one process-wide map that registering, unregistering and lookup share;
 * registering a known name replaces its builder.
 */
#include "platform/scene/Templates.h"

#include <map>

namespace Engine {
namespace {
std::map<std::string, TemplateBuilder>& Library() {
    static std::map<std::string, TemplateBuilder> library;
    return library;
}
}  // namespace

void Templates::Register(const std::string& name, TemplateBuilder builder) { Library()[name] = std::move(builder); }

void Templates::Unregister(const std::string& name) { Library().erase(name); }

// The pointer leads into the map and dangles once that name is unregistered.
const TemplateBuilder* Templates::Find(const std::string& name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : &it->second;
}

}  // namespace Engine

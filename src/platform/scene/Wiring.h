#pragma once

#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace Engine {

class Component;
class Scene;

// The partners a component is handed by whoever builds the scene, instead of looking for them at
// run time, are its links. A component with links says which in DeclareLinks; once the scene is
// built, Check goes over every such component once and names each link left empty, so that a
// forgotten one is an error line at the start rather than something that silently never happens.
class Wiring {
public:
    // Implemented by the components that have links.
    class Linked {
    public:
        virtual ~Linked() = default;
        // Calls Need for every link the component cannot do without.
        virtual void DeclareLinks(Wiring& wiring) const = 0;
    };

    // `partner` is the link named `link` of the component being checked; empty means missing.
    void Need(const std::string& link, const void* partner);
    template <class T>
    void Need(const std::string& link, const Ref<T>& partner) {
        Need(link, static_cast<const void*>(partner.Get()));
    }
    // A list of partners (the zones of the water, the skies): missing when it is empty or holds an
    // empty entry.
    template <class List>
    void NeedAll(const std::string& link, const List& partners) {
        bool complete = !partners.empty();
        for (const auto& partner : partners) complete = complete && partner;
        Need(link, complete ? this : nullptr);
    }

    // Checks every component of the scene that has links. Each missing link is one error line in
    // the log, "Wiring: <Component> on '<object>' has no <link>", and one entry of the result; an
    // empty result means the scene is wired.
    static std::vector<std::string> Check(const Scene& scene);

private:
    const Component* component_ = nullptr;
    std::vector<std::string> missing_;
};

}  // namespace Engine

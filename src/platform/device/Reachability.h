#pragma once

namespace Engine {

enum class NetworkReachability {
    NotReachable,
    ViaLocalAreaNetwork,  // a desktop has no carrier network; any working interface counts as this
};

// Whether the game can reach its publisher's content right now, as a phone reports internet
// reachability: a quick look at the machine, not a request.
class Reachability {
public:
    // NotReachable while the download offline switch is on. Reachable when the publisher's base URL
    // is bundled content (file:) or a server on this machine (loopback), which need no network.
    // Otherwise reachable when some interface other than loopback is up with a routable address.
    static NetworkReachability Current();
    // Only the interface check.
    static bool HasNetworkInterface();
};

}  // namespace Engine

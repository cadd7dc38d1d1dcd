/*
 * Decides reachability from local state, sending no request. Current() takes the first answer that
 * settles the matter: the offline switch, then a base URL that needs no network, then the
 * interface check. The switch comes first, so it overrides even bundled content. In a browser
 * build the interface check becomes the page's online flag.
 */
#include "platform/device/Reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

#include <string>
#include <string_view>

#include "platform/device/PublisherSettings.h"
#include "platform/network/Downloads.h"
#include "platform/network/FileUrl.h"
#include "platform/network/UrlText.h"

namespace Engine {
namespace {

#ifndef __EMSCRIPTEN__
// Matches fe80::/10: the first byte is 0xFE and the top two bits of the second are 10. So fe80 and
// febf match, while fec0 does not, as 0xC0 & 0xC0 is 0xC0.
bool IsLinkLocal(const sockaddr_in6& address) {
    return address.sin6_addr.s6_addr[0] == 0xFE && (address.sin6_addr.s6_addr[1] & 0xC0) == 0x80;
}
#endif

// The host of an http(s) base URL, lower case; the base URL was validated already.
std::string HostOf(std::string_view url) {
    const size_t start = url.find("://");
    if (start == std::string_view::npos) return {};
    std::string_view authority = url.substr(start + 3);
    authority = authority.substr(0, authority.find('/'));
    // A bracketed IPv6 host is cut at ']' rather than at ':', which also occurs inside it:
    // "[::1]:8080" gives "[::1]".
    if (authority.starts_with("[")) return std::string(authority.substr(0, authority.find(']') + 1));
    return UrlText::ToLower(authority.substr(0, authority.find(':')));
}

bool IsOnThisMachine(std::string_view baseUrl) {
    if (FileUrl::IsFileUrl(baseUrl)) return true;
    const std::string host = HostOf(baseUrl);
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

}  // namespace

#ifdef __EMSCRIPTEN__
// A page sees no interfaces: the browser says whether it is online.
EM_JS(int, reeldeep_browser_online, (), { return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0; });

bool Reachability::HasNetworkInterface() { return reeldeep_browser_online() != 0; }
#else
bool Reachability::HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // An interface can be listed without an address, so this check must come before sa_family
        // is read.
        if (!entry->ifa_addr) continue;
        const unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET) found = true;
        // A link-local IPv6 address is self-assigned and reaches only the local link, so it alone
        // does not count as a network.
        if (family == AF_INET6 && !IsLinkLocal(*reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr))) found = true;
    }
    ::freeifaddrs(list);
    return found;
}
#endif

NetworkReachability Reachability::Current() {
    if (Downloads::offline()) return NetworkReachability::NotReachable;
    if (IsOnThisMachine(PublisherSettings::Current().baseUrl())) return NetworkReachability::ViaLocalAreaNetwork;
    return HasNetworkInterface() ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace Engine

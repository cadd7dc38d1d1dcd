// Stands in for a desktop's notification service in tests: owns org.freedesktop.Notifications on
// the session bus named by $DBUS_SESSION_BUS_ADDRESS, prints "ready" once it does, then one line
// per call it receives, tab-separated:
//   notify <app> <replaces id> <icon> <summary> <body> <hint=value,...>   (hints sorted by name)
//   close <id>
// and answers as a real service would (ids from 1 up). Ends on SIGTERM.

#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// GDBus checks incoming calls against these signatures before OnCall runs, so the format strings
// there must match the argument types here.
const char* kInterface = R"xml(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)xml";

// Starts at 1 because a replaces id of 0 means that nothing is replaced.
guint32 nextId = 1;

// Strings come out bare, while other types use GVariant's text form without type prefixes, so a
// boolean reads true and an int32 of 5 reads 5. The printed text is GLib's to free, hence the
// copy.
std::string HintText(GVariant* value) {
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) return g_variant_get_string(value, nullptr);
    gchar* printed = g_variant_print(value, FALSE);
    std::string text = printed;
    g_free(printed);
    return text;
}

// Answers all four methods of the interface on the main loop's thread, so nextId and stdout need
// no lock. Each branch must return a value on the invocation, or the caller waits until its
// timeout.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
            GDBusMethodInvocation* invocation, gpointer) {
    const std::string name = method;
    if (name == "GetCapabilities") {
        const gchar* caps[] = {"body", "sound", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(ssss)", "reeldeep-test-server", "Reel Deep", "1", "1.2"));
    } else if (name == "Notify") {
        const gchar *app, *icon, *summary, *body;
        guint32 replaces = 0;
        GVariantIter* actions = nullptr;
        GVariant* hints = nullptr;
        gint32 timeout = 0;
        // The & strings point into parameters and are not freed. The actions iterator and the
        // hints variant are owned here and released below.
        g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                      &timeout);
        std::map<std::string, std::string> sorted;
        GVariantIter iter;
        g_variant_iter_init(&iter, hints);
        const gchar* key = nullptr;
        GVariant* value = nullptr;
        // The key is borrowed from hints, but each value comes with its own reference. A repeated
        // key keeps its last value.
        while (g_variant_iter_next(&iter, "{&sv}", &key, &value)) {
            sorted[key] = HintText(value);
            g_variant_unref(value);
        }
        std::string hintLine;
        // The map iterates by name, so hints sent as urgency then category print as
        // category=...,urgency=..., whatever order the client used.
        for (const auto& [k, v] : sorted) hintLine += (hintLine.empty() ? "" : ",") + k + "=" + v;
        std::printf("notify\t%s\t%u\t%s\t%s\t%s\t%s\n", app, replaces, icon, summary, body, hintLine.c_str());
        // Stdout is fully buffered on a pipe, so without the flush a waiting test would not see
        // the line.
        std::fflush(stdout);
        g_variant_iter_free(actions);
        g_variant_unref(hints);
        // A replacement keeps its id and uses up no new one: calls with replaces 0, 1, 0 are
        // answered 1, 1, 2.
        const guint32 id = replaces ? replaces : nextId++;
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    } else if (name == "CloseNotification") {
        guint32 id = 0;
        g_variant_get(parameters, "(u)", &id);
        std::printf("close\t%u\n", id);
        std::fflush(stdout);
        // Null stands for an empty reply, as the method has no out arguments.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// Set in main before the name is requested, since OnBus reads its first interface.
GDBusNodeInfo* node = nullptr;
const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};

// GDBus calls this before it asks for the name, so the object is already registered when clients
// can find the service by name.
void OnBus(GDBusConnection* connection, const gchar*, gpointer) {
    g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                      nullptr, nullptr, nullptr);
}

void OnName(GDBusConnection*, const gchar*, gpointer) {
    std::printf("ready\n");
    std::fflush(stdout);
}

// Also called when the bus cannot be reached or another process holds the name; the program then
// ends without printing ready.
void OnNameLost(GDBusConnection*, const gchar*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

// Runs from the main loop rather than inside a signal handler, so it may call GLib freely.
gboolean OnTerm(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

int main() {
    node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    if (!node) return 2;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGTERM, OnTerm, loop);
    // Only starts the request: the three callbacks arrive once the loop below runs.
    const guint owner = g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
                                       OnBus, OnName, OnNameLost, loop, nullptr);
    g_main_loop_run(loop);
    g_bus_unown_name(owner);
    g_main_loop_unref(loop);
    g_dbus_node_info_unref(node);
    return 0;
}

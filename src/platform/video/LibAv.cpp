#include "platform/video/LibAv.h"

#include <dlfcn.h>

namespace Engine {
namespace {

struct Loaded {
    LibAv functions;
    bool ok = false;
    std::string why;
};

Loaded LoadAll() {
    Loaded loaded;
    // The library of this build's headers (the major version is the ABI), opened for good: the
    // handles live as long as the process.
    const auto open = [&loaded](const char* library, int major) -> void* {
        const std::string file = "lib" + std::string(library) + ".so." + std::to_string(major);
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle && loaded.why.empty()) {
            const char* error = dlerror();
            loaded.why = "libav is not there (" + (error ? std::string(error) : file) + ")";
        }
        return handle;
    };
    // Named as the libraries of the function list, which looks its functions up in them.
    void* const avutil = open("avutil", LIBAVUTIL_VERSION_MAJOR);
    void* const swscale = open("swscale", LIBSWSCALE_VERSION_MAJOR);
    void* const avcodec = open("avcodec", LIBAVCODEC_VERSION_MAJOR);
    void* const avformat = open("avformat", LIBAVFORMAT_VERSION_MAJOR);
    if (!loaded.why.empty()) return loaded;
#define REELDEEP_LIBAV_LOOKUP(library, name)                                                      \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));          \
    if (!loaded.functions.name && loaded.why.empty()) loaded.why = "libav has no " #name;
    REELDEEP_LIBAV_FUNCTIONS(REELDEEP_LIBAV_LOOKUP)
#undef REELDEEP_LIBAV_LOOKUP
    if (!loaded.why.empty()) return loaded;
    // libav's own messages would go straight to stderr from the decoding thread, with whatever a
    // server put in its stream; the player logs why a video failed instead.
    loaded.functions.av_log_set_level(AV_LOG_QUIET);
    loaded.ok = true;
    return loaded;
}

}  // namespace

const LibAv* LibAv::Load(std::string& why) {
    static const Loaded loaded = LoadAll();
    if (!loaded.ok) why = loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace Engine

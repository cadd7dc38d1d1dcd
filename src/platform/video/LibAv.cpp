#include "platform/video/LibAv.h"

#include <dlfcn.h>

namespace Engine {
namespace {

// The library of this build's libav headers: the major version is the ABI.
std::string LibraryFile(const char* library) {
    const std::string name(library);
    int major = 0;
    if (name == "avutil") major = LIBAVUTIL_VERSION_MAJOR;
    if (name == "swscale") major = LIBSWSCALE_VERSION_MAJOR;
    if (name == "avcodec") major = LIBAVCODEC_VERSION_MAJOR;
    if (name == "avformat") major = LIBAVFORMAT_VERSION_MAJOR;
    return "lib" + name + ".so." + std::to_string(major);
}

struct Loaded {
    LibAv functions;
    bool ok = false;
    std::string why;
};

Loaded LoadAll() {
    Loaded loaded;
    // Opened for good: the handles live as long as the process.
    const auto open = [&loaded](const char* library) -> void* {
        const std::string file = LibraryFile(library);
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle && loaded.why.empty()) {
            const char* error = dlerror();
            loaded.why = "libav is not there (" + (error ? std::string(error) : file) + ")";
        }
        return handle;
    };
    void* const handles[] = {open("avutil"), open("swscale"), open("avcodec"), open("avformat")};
    if (!loaded.why.empty()) return loaded;
    const auto handleOf = [&handles](const char* library) {
        const std::string name(library);
        return handles[name == "avutil" ? 0 : name == "swscale" ? 1 : name == "avcodec" ? 2 : 3];
    };
#define REELDEEP_LIBAV_LOOKUP(library, name)                                                                  \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handleOf(#library), #name));           \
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

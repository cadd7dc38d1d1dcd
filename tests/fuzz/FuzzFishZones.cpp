// zones.json, against the shipped fish, with the largest count factors MainConfig.json allows.
#include "FuzzTarget.h"
#include "core/ContentError.h"
#include "fish/FishContent.h"
#include "platform/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string kinds = Fuzz::Shipped(FishContent::kKindsFile);
    Engine::Log::SetMuted(true);
    try {
        FishContent::Parse(kinds, Fuzz::Text(data, size)).CheckFishInWater(10.0f, 10.0f);
    } catch (const ContentError&) {
    }
    return 0;
}

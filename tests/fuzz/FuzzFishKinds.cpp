// fish.json, against the shipped zones.
#include "FuzzTarget.h"
#include "core/ContentError.h"
#include "fish/FishContent.h"
#include "platform/base/Log.h"

// The zones are loaded once and reused for each input. ContentError is the expected refusal; any
// other exception escapes and counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string zones = Fuzz::Shipped(FishContent::kZonesFile);
    Engine::Log::SetMuted(true);
    try {
        FishContent::Parse(Fuzz::Text(data, size), zones).CheckFishInWater(1.0f, 1.0f);
    } catch (const ContentError&) {
    }
    return 0;
}

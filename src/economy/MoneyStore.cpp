#include "economy/MoneyStore.h"

#include <charconv>

#include "platform/base/Log.h"
#include "platform/storage/Preferences.h"

int32_t MoneyStore::LowBits(int64_t balance) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(balance)));
}

void MoneyStore::Store(int64_t balance) {
    Engine::Preferences::SetInt("Money1", LowBits(balance));
    Engine::Preferences::SetString("Money64", std::to_string(balance));
}

void MoneyStore::StoreSettled(int64_t balance) { Engine::Preferences::SetInt("Money", LowBits(balance)); }

std::optional<int64_t> MoneyStore::Parse(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int64_t MoneyStore::Load() {
    const int64_t stored = LoadStored();
    if (stored >= 0) return stored;
    // The game never stores a debt, so this is a damaged or edited save.
    Engine::Log::Warning("MoneyStore: the stored balance " + std::to_string(stored) + " is negative; starting from 0");
    return 0;
}

int64_t MoneyStore::LoadStored() {
    const int32_t low = Engine::Preferences::GetInt("Money1", 0);
    if (Engine::Preferences::HasKey("Money64")) {
        if (auto full = Parse(Engine::Preferences::GetString("Money64"))) {
            // Written together, the two agree in the low 32 bits. When they do not, a build that
            // knows only "Money1" has played since, and its balance is the newer one.
            if (!Engine::Preferences::HasKey("Money1") || LowBits(*full) == low) return *full;
            return static_cast<int64_t>(low);
        }
        Engine::Log::Warning("Money64 is not a whole number; the balance is read from Money1");
    }
    return static_cast<int64_t>(low);
}

/*
 * Builds one book entry per fish kind, making its picture from the kind's sprite path.
 */
#include "fish/TrophyConfig.h"

#include "fish/FishContent.h"

TrophyConfig TrophyConfig::FromKinds(const FishContent& content) {
    TrophyConfig config;
    for (const FishKind& kind : content.kinds) config.fishList.push_back({kind.name, Engine::Sprite(kind.sprite)});
    return config;
}

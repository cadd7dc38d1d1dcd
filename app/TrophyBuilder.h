#pragma once

namespace Engine {
class Scene;
}
struct FishContent;
struct SceneParts;

// Builds the trophy book into the trophy dialog the upgrade panel made: the list of pages with its
// scroll bar, the page template with its three looks, its claim button, bonus text and burst, the
// badge on the trophy button, and the book itself, handed the kinds of the fish content.
class TrophyBuilder {
public:
    TrophyBuilder(Engine::Scene& scene, SceneParts& parts);

    void Build(const FishContent& fish);

    static constexpr const char* kCellTemplate = "TrophyCell";

private:
    Engine::Scene& scene_;
    SceneParts& parts_;
};

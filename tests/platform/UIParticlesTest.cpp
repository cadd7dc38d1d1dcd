/*
 * Checks particle effects in the interface and the grid layout. The clipping test looks at pixels:
 * it draws a red sprite from a temporary assets folder, takes a screenshot and samples points on
 * either side of an edge. The emission and grid tests read counts, positions and sizes straight
 * from the components. Interface sizes are in reference pixels, which are halved on the 540 × 960
 * screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/drawing/Camera.h"
#include "platform/drawing/ParticleSystem.h"
#include "platform/storage/Assets.h"
#include "platform/ui/UI.h"
#include "support/HeadlessGame.h"
#include "support/Picture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// One still red particle, 100 reference pixels (50 screen pixels) square, on a 540 × 960 screen.
class UIParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() / ("reeldeep-particles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "sprites");
        std::ofstream(folder_ / "sprites" / "red.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="#ff0000"/></svg>)";
        // The root has to point at the folder before StillRed names the sprite by its relative
        // path, and TearDown resets it before the folder is deleted.
        Assets::SetRoot(folder_);
        scene().CreateObject("Camera")->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
        canvas_ = CreateCanvas(scene());
    }
    void TearDown() override {
        Assets::SetRoot({});
        std::filesystem::remove_all(folder_);
    }
    Scene& scene() { return game_.scene(); }
    // Takes away what would make the picture or the count vary: no motion, no spread of places, no
    // growth and no steady emission. The lifetime of 30 seconds outlasts the tests, so particles
    // that were emitted stay countable.
    static void StillRed(ParticleEmitter& burst) {
        burst.sprite = Sprite("sprites/red.svg");
        burst.emissionRate = 0.0f;
        burst.burstCount = 1;
        burst.startVelocity = {};
        burst.velocitySpread = {};
        burst.emitBox = {};
        burst.lifetime = 30.0f;
        burst.startSize = burst.endSize = 100.0f;
        burst.endColor = Color::White();
    }
    std::unique_ptr<Picture> Shoot() {
        const auto file = folder_ / "shot.png";
        EXPECT_TRUE(game_.runtime().Screenshot(file));
        return std::make_unique<Picture>(file);
    }

    std::filesystem::path folder_;
    HeadlessGame game_;
    Canvas* canvas_ = nullptr;
};

TEST_F(UIParticlesTest, ABurstInAListIsClippedByItAndShowsWholeOnceMovedOverItsBar) {
    // The list covers screen pixels 170..370 across and 380..580 down; the burst sits on its top edge.
    ScrollView* list = CreateScrollView(scene(), "List", *canvas_, Anchors::Center(), {}, {400, 400});
    list->content()->SetSizeDelta({0, 800});
    Scrollbar* bar = CreateScrollbar(scene(), "Bar", *canvas_, *list, Anchors::Center(), {230, 0}, {30, 400});
    auto* burst = Create<Particles>(scene(), "Burst", *list->content(), Anchors::Top(), {}, {40, 40});
    StillRed(*burst);
    burst->Play();
    game_.Frames(1);
    ASSERT_EQ(burst->particleCount(), 1u);

    auto inside = Shoot();
    // The burst is centred at y = 380 and 50 pixels tall, so it spans 355 to 405. The list's clip
    // begins at 380: 395 is inside both, 365 is in the burst but above the list.
    EXPECT_TRUE(inside->At(270, 395).Near({255, 0, 0})) << "the half inside the list";
    EXPECT_TRUE(inside->At(270, 365).Near({0, 0, 0})) << "the half above it is clipped";

    MoveKeepingPlace(*burst->GetComponent<Rect>(), bar->transform());
    game_.Frames(1);
    auto over = Shoot();
    EXPECT_TRUE(over->At(270, 395).Near({255, 0, 0})) << "it stays where it was";
    EXPECT_TRUE(over->At(270, 365).Near({255, 0, 0})) << "and shows whole";
    // This point is above 355, the burst's own top, so the unclipped particle has kept its size.
    EXPECT_TRUE(over->At(270, 340).Near({0, 0, 0}));
}

TEST_F(UIParticlesTest, ABurstEmitsOnceWhenPlayedAndAnEffectThatDoesNotLoopEndsAfterItsDuration) {
    auto* burst = Create<Particles>(scene(), "Burst", *canvas_, Anchors::Center(), {}, {40, 40});
    StillRed(*burst);
    burst->burstCount = 5;
    burst->emissionRate = 30.0f;
    burst->looping = false;
    burst->duration = 0.5f;
    game_.Frames(1);
    EXPECT_EQ(burst->particleCount(), 0u) << "an interface effect waits to be played";
    burst->Play();
    burst->Play();  // already playing: no second burst
    // No frame has run since Play, so the burst is emitted within the call; a second one would
    // give 10.
    EXPECT_EQ(burst->particleCount(), 5u);
    game_.Seconds(1.0);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_NEAR(static_cast<double>(burst->particleCount()), 5.0 + 30.0 * 0.5, 2.0) << "30 a second for half a second";

    // A child effect plays with its parent.
    auto* child = Create<Particles>(scene(), "Child", *burst->GetComponent<Rect>(), Anchors::Center(), {}, {10, 10});
    StillRed(*child);
    ParticleEmitter::PlayWithChildren(burst->gameObject());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(child->particleCount(), 1u);

    // The buffer round trip keeps what it is given, up to the effect's limit.
    std::vector<Particle> buffer;
    const int live = burst->GetParticles(buffer);
    EXPECT_EQ(live, static_cast<int>(burst->particleCount()));
    // live is above 3 here, so the limit decides how many come back. Further down, a negative
    // count is taken as none.
    burst->maxParticles = 3;
    burst->SetParticles(buffer, live);
    EXPECT_EQ(burst->particleCount(), 3u);
    burst->SetParticles(buffer, -4);
    EXPECT_EQ(burst->particleCount(), 0u);
}

TEST(UIGridLayoutTest, RowsOfCellsCentredAcrossAndTheContentAsTallAsTheRows) {
    HeadlessGame game;
    Canvas* canvas = CreateCanvas(game.scene());
    Rect* content = CreateElement(game.scene(), "Content", *canvas, Anchors::TopStretch(), {}, {0, 0}, {0.5f, 1.0f});
    auto* grid = content->gameObject().AddComponent<GridLayout>();
    grid->cellSize = {200, 100};
    grid->spacing = {20, 10};
    grid->padding = 5;
    grid->columns = 3;
    std::vector<Rect*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(CreateElement(game.scene(), "Cell", *content, Anchors::Center(), {}, {1, 1}));
    cells[1]->gameObject().SetActive(false);  // an inactive cell takes no place
    grid->Layout();
    struct Case {
        int cell;
        Vec2 at;
    };
    // Three 200-wide cells and two gaps of 20 take 640, so centres lie at -220, 0 and 220. The
    // first row is centred 5 + 50 = 55 below the top and the next 100 + 10 lower. With cell 1
    // inactive, cell 3 completes the first row and cell 4 starts the second at the left.
    const Case cases[] = {{0, {-220, -55}}, {2, {0, -55}}, {3, {220, -55}}, {4, {-220, -165}}};
    for (const Case& c : cases) {
        EXPECT_EQ(cells[c.cell]->anchoredPosition(), c.at) << c.cell;
        EXPECT_EQ(cells[c.cell]->sizeDelta(), grid->cellSize);
    }
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 5 + 100 + 10 + 100 + 5);
}

}  // namespace

// Drawing the full main scene, as a player sees it on the idle screen and during a dive, through
// SDL's software renderer at 540 × 960 and 1080 × 1920, against a bare SDL loop that draws the same
// pieces: every copy and shape the engine's frame put on the output, as textures made beforehand at
// exactly the size they show, copied unscaled in the same order, all of them every frame. The engine
// draws a frame again only where it changed since the last one (counter "redrawn": the share of the
// output drawn again), so on the idle screen it puts far fewer pixels on the screen than the bare loop.
//
// With a display (DISPLAY set; scripts/bench starts Xvfb when there is none) the same pair runs in a
// 1080 × 1920 window with vsync off, on the accelerated renderer SDL picks, frame loop included.
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SceneBuilder.h"
#include "cycle/MoveScript.h"
#include "platform/drawing/RenderContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Time.h"
#include "platform/storage/Preferences.h"

namespace {

enum class Moment { Idle, Dive };

struct Size {
    int width;
    int height;
};

// The main scene at a moment of play: the idle screen after a second, or a dive four seconds after
// a cast (the hook sinking past the fish, the interface hidden).
std::unique_ptr<Engine::Runtime> MakeGame(bool window, Size size, Moment moment) {
    Engine::RuntimeOptions options;
    options.headless = !window;
    options.width = size.width;
    options.height = size.height;
    auto runtime = std::make_unique<Engine::Runtime>(options);
    // A player who answered the consent popup before: the measured scene is the game's, uncovered.
    Engine::Preferences::SetInt("UserAcceptGDPR", 1);
    BuildMainScene(runtime->scene());
    const Engine::Vec2 tap{size.width * 0.5f, size.height * 0.6f};
    if (moment == Moment::Dive)
        runtime->QueueInput({{1.0, Engine::ScriptedInput::Kind::PointerDown, 0, tap},
                             {1.05, Engine::ScriptedInput::Kind::PointerUp, 0, tap}});
    const double until = moment == Moment::Dive ? 5.0 : 1.0;
    while (Engine::Time::unscaledTime() < until) runtime->Frame();
    return runtime;
}

// One frame of play, drawn: a window's frame loop draws by itself; a headless frame is then drawn
// onto its surface. The game goes on between frames, so what changed from one to the next is what
// play changes (frames that stayed the same would cost almost nothing to draw again).
void Draw(Engine::Runtime& runtime, bool window) {
    runtime.Frame();
    if (!window) runtime.backend().Present(runtime.scene());
}

// The pieces of one frame as the engine drew them.
std::vector<Engine::DrawnCopy> RecordFrame(Engine::Runtime& runtime, bool window) {
    std::vector<Engine::DrawnCopy> pieces;
    Draw(runtime, window);  // the context exists after the first draw
    Engine::RenderContext* context = runtime.backend().renderContext();
    context->SetCopyLog(&pieces);
    Draw(runtime, window);
    context->SetCopyLog(nullptr);
    return pieces;
}

// Copies of the recorded pieces at their shown sizes, for a renderer of the bare loop. Textured pieces
// are cut from a stand-in of the same size with the texels' alpha pattern of a sprite (solid middle,
// soft edge); shapes are opaque like the gradients they stand for.
class BarePieces {
public:
    BarePieces(SDL_Renderer* renderer, const std::vector<Engine::DrawnCopy>& pieces) : renderer_(renderer) {
        for (const Engine::DrawnCopy& piece : pieces) {
            const int w = std::max(1, static_cast<int>(piece.width));
            const int h = std::max(1, static_cast<int>(piece.height));
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            for (int y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
                for (int x = 0; x < w; ++x) {
                    const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                    const uint8_t a = piece.texture ? (edge ? 96 : ((x / 8 + y / 8) % 3 == 0 ? 0 : 255)) : 255;
                    row[x] = SDL_MapRGBA(surface->format, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200, a);
                }
            }
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
            SDL_SetTextureBlendMode(texture, piece.texture ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            items_.push_back({texture, SDL_Rect{static_cast<int>(piece.x), static_cast<int>(piece.y), w, h}});
        }
    }
    ~BarePieces() {
        for (const Item& item : items_) SDL_DestroyTexture(item.texture);
    }

    void Draw() {
        SDL_SetRenderDrawColor(renderer_, 4, 15, 36, 255);
        SDL_RenderClear(renderer_);
        for (const Item& item : items_) SDL_RenderCopy(renderer_, item.texture, nullptr, &item.target);
    }

private:
    struct Item {
        SDL_Texture* texture;
        SDL_Rect target;
    };
    SDL_Renderer* renderer_;
    std::vector<Item> items_;
};

void SceneDraw(benchmark::State& state, bool window, Size size, Moment moment) {
    auto game = MakeGame(window, size, moment);
    const auto pieces = RecordFrame(*game, window);
    double redrawn = 0.0;
    for (auto _ : state) {
        Draw(*game, window);
        redrawn += static_cast<double>(game->backend().renderContext()->stats().redrawnPixels);
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
    // 1: drawn straight onto an output that keeps its pixels; 0: onto a canvas copied to the output.
    state.counters["kept"] = game->backend().renderContext()->outputKeepsPixels() ? 1.0 : 0.0;
    // The share of the output drawn again in a frame, on average: only what changed since the last.
    state.counters["redrawn"] = redrawn / (static_cast<double>(size.width) * size.height * static_cast<double>(state.iterations()));
}

void BareSdlDraw(benchmark::State& state, bool window, Size size, Moment moment) {
    std::vector<Engine::DrawnCopy> pieces;
    {
        auto game = MakeGame(window, size, moment);
        pieces = RecordFrame(*game, window);
    }
    SDL_Surface* canvas = nullptr;
    SDL_Window* shown = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (window) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        shown = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, 0);
        renderer = SDL_CreateRenderer(shown, -1, SDL_RENDERER_ACCELERATED);
    } else {
        canvas = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(canvas);
    }
    {
        BarePieces bare(renderer, pieces);
        for (auto _ : state) {
            bare.Draw();
            if (window) SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    if (canvas) SDL_FreeSurface(canvas);
    if (shown) {
        SDL_DestroyWindow(shown);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
}

}  // namespace

int main(int argc, char** argv) {
    // The frame is measured as fast as it can go, not as fast as the display refreshes.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    struct Config {
        const char* name;
        bool window;
        Size size;
        int iterations;
    };
    std::vector<Config> configs = {{"software/540x960", false, {540, 960}, 60}, {"software/1080x1920", false, {1080, 1920}, 20}};
    const char* display = std::getenv("DISPLAY");
    if (display && *display) configs.push_back({"window/1080x1920", true, {1080, 1920}, 120});
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Config& config : configs) {
        for (const auto& [momentName, moment] : {std::pair{"idle", Moment::Idle}, std::pair{"dive", Moment::Dive}}) {
            const std::string suffix = std::string(config.name) + "/" + momentName;
            const std::string engine = "SceneDraw/" + suffix;
            const std::string bare = "BareSdlDraw/" + suffix;
            benchmark::RegisterBenchmark(engine.c_str(), SceneDraw, config.window, config.size, moment)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(config.iterations);
            benchmark::RegisterBenchmark(bare.c_str(), BareSdlDraw, config.window, config.size, moment)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(config.iterations);
            // Fixed iteration counts show in the names the reporter sees.
            const std::string runs = "/iterations:" + std::to_string(config.iterations);
            pairs.emplace_back(engine + runs, bare + runs);
        }
    }
    return RunWithRatios(argc, argv, std::move(pairs));
}

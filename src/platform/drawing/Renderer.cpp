#include "platform/drawing/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/Drawable.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"

namespace Engine {
namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : context_(renderer) {}

void Renderer::Draw(Scene& scene) {
    Camera* camera = Camera::main(scene);
    if (!camera && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::Warning("the scene has no enabled camera: only the screen space is drawn");
    }
    context_.BeginFrame(camera);

    SDL_Renderer* sdl = context_.sdl();
    const Color background = camera ? camera->backgroundColor() : Color::Black();
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, ToByte(background.r), ToByte(background.g), ToByte(background.b), 255);
    SDL_RenderClear(sdl);

    const std::vector<Drawable*>& drawables = scene.System<DrawList>().Sorted();
    for (size_t i = 0, n = drawables.size(); i < n; ++i) {
        Drawable* drawable = drawables[i];
        if (!drawable || (drawable->drawSpace() == DrawSpace::World && !context_.hasView())) continue;
        drawable->Draw(context_);
    }
    context_.EndFrame();
}

}  // namespace Engine

#include "platform/drawing/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/drawing/Camera.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/Drawable.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"

namespace Engine {
Renderer::Renderer(SDL_Renderer* renderer) : context_(renderer) {}

void Renderer::Draw(Scene& scene) {
    Camera* camera = Camera::main(scene);
    if (!camera && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::Warning("the scene has no enabled camera: only the screen space is drawn");
    }
    if (!gathered_) {
        // The first frame needs most of the sprites at once: a pass finds them, they are rasterised
        // together on a few threads, then the frame is drawn.
        gathered_ = true;
        context_.SetGathering(true);
        context_.BeginFrame(camera);
        DrawAll(scene);
        context_.AbandonFrame();
        context_.SetGathering(false);
        context_.LoadWanted();
    }
    context_.BeginFrame(camera);

    context_.Clear(camera ? camera->backgroundColor() : Color::Black());

    DrawAll(scene);
    context_.EndFrame();
}

void Renderer::DrawAll(Scene& scene) {
    const std::vector<Drawable*>& drawables = scene.System<DrawList>().Sorted();
    for (size_t i = 0, n = drawables.size(); i < n; ++i) {
        Drawable* drawable = drawables[i];
        if (!drawable || (drawable->drawSpace() == DrawSpace::World && !context_.hasView())) continue;
        drawable->Draw(context_);
    }
}

}  // namespace Engine

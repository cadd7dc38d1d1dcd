/*
 * Labels pass from the free functions through a system kept by the scene to the layer that stores
 * them, and wait there until its Draw lays them out as shadowed text. Queue, queued and Draw share
 * the stored frame number, which decides whether the list is current. Drawing does not empty the
 * list, so a second Draw in the same frame shows the same labels again.
 */
#include "platform/ui/UIDebugLabel.h"

#include <cmath>
#include <limits>

#include "platform/drawing/TextTextures.h"
#include "platform/device/Device.h"
#include "platform/drawing/Fonts.h"
#include "platform/scene/GameObject.h"
#include "platform/drawing/RenderContext.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace Engine::UI {
namespace {

// Finds the scene's overlay again without a search, and makes a new one if the old was destroyed.
class DebugOverlay : public SceneSystem {
public:
    explicit DebugOverlay(Scene& scene) : scene_(scene) {}

    DebugLabelLayer& Layer() {
        if (DebugLabelLayer* layer = layer_.Get()) return *layer;
        DebugLabelLayer* layer = scene_.CreateObject("DebugOverlay")->AddComponent<DebugLabelLayer>();
        layer_ = layer;
        return *layer;
    }

private:
    Scene& scene_;
    Ref<DebugLabelLayer> layer_;
};

}  // namespace

void DrawDebugLabel(float x, float y, std::string_view text, Color color, int pixelSize) {
    if (Scene* scene = Scene::Current()) DrawDebugLabel(*scene, x, y, text, color, pixelSize);
}

void DrawDebugLabel(Scene& scene, float x, float y, std::string_view text, Color color, int pixelSize) {
    scene.System<DebugOverlay>().Layer().Queue(x, y, text, color, pixelSize);
}

// The largest int sorts this layer after drawables with a lower order, which puts the labels on
// top.
DebugLabelLayer::DebugLabelLayer() : Drawable(DrawSpace::Screen) { SetSortingOrder(std::numeric_limits<int>::max()); }

void DebugLabelLayer::Queue(float x, float y, std::string_view text, Color color, int pixelSize) {
    // Only this frame's labels are kept, so a run that never draws (headless) does not pile them up.
    if (frame_ != Time::frameCount()) {
        labels_.clear();
        frame_ = Time::frameCount();
    }
    // The text is copied because the caller's buffer behind the string_view may be gone by the
    // time Draw runs.
    labels_.push_back({{x, y}, std::string(text), color, pixelSize});
}

// Old labels stay in the list until the next Queue, so its size counts only while frame_ is the
// current frame.
size_t DebugLabelLayer::queued() const { return frame_ == Time::frameCount() ? labels_.size() : 0; }

void DebugLabelLayer::Draw(RenderContext& context) {
    if (frame_ != Time::frameCount() || labels_.empty()) return;
    // Positions are queued in screen pixels but drawn in output pixels. With an output 1080 wide
    // and a screen 540 wide, rx is 2 and a label at x = 10 lands at 20. The max avoids dividing by
    // a screen size of 0.
    const float rx = static_cast<float>(context.width()) / static_cast<float>(std::max(1, Device::screenWidth()));
    const float ry = static_cast<float>(context.height()) / static_cast<float>(std::max(1, Device::screenHeight()));
    TextTextures& textures = scene().System<TextTextures>();
    for (const Label& label : labels_) {
        const TextLayout layout = Fonts::Layout(label.text, static_cast<int>(std::lround(label.pixelSize * ry)), false);
        TextPlacement placement;
        placement.topLeft = {label.position.x * rx, label.position.y * ry};
        placement.boxWidth = static_cast<float>(layout.width);
        TextStyle style;
        style.color = label.color;
        style.effect = TextEffect::Shadow;
        style.effectColor = {0.0f, 0.0f, 0.0f, 0.8f};
        style.effectDistance = {1.0f, -1.0f};
        textures.Draw(context, layout, placement, style);
    }
}

}  // namespace Engine::UI

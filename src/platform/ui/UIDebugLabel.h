#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/Drawable.h"
#include "platform/base/Math.h"
#include "platform/drawing/TextLayout.h"

namespace Engine {
class Scene;
}

namespace Engine::UI {

// Queues a line of the development overlay for this frame: `text` with its top left at screen
// pixel (x, y), origin at the screen's top left, drawn over everything else with a dark shadow.
// Call it every frame the label should show; labels of earlier frames are dropped. `pixelSize` is
// in screen pixels. The overlay lives on an object "DebugOverlay" made in the scene on first use.
void DrawDebugLabel(float x, float y, std::string_view text, Color color = Color::White(), int pixelSize = 16);
// The same for a given scene (the other uses Scene::Current(); without one it does nothing).
void DrawDebugLabel(Scene& scene, float x, float y, std::string_view text, Color color = Color::White(),
                    int pixelSize = 16);

// The drawable of the development overlay: draws the labels queued in the frame being drawn.
class DebugLabelLayer : public Drawable {
public:
    DebugLabelLayer();

    void Queue(float x, float y, std::string_view text, Color color, int pixelSize);
    // Labels queued in the current frame.
    size_t queued() const;

    void Draw(RenderContext& context) override;

private:
    struct Label {
        Vec2 position;
        std::string text;
        Color color;
        int pixelSize;
    };
    std::vector<Label> labels_;
    int64_t frame_ = -1;
};

}  // namespace Engine::UI

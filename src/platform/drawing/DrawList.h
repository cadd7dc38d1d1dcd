#pragma once

#include <cstddef>
#include <vector>

#include "platform/scene/Scene.h"

namespace Engine {

class Camera;
class Drawable;

// A scene's enabled drawables and cameras, kept for the renderer so that a frame never searches the
// scene. Drawables and cameras add and remove themselves as they are enabled and disabled.
class DrawList : public SceneSystem {
public:
    explicit DrawList(Scene& scene);
    ~DrawList() override;

    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);
    // A sorting key changed.
    void MarkUnsorted() { unsorted_ = true; }

    // Every enabled drawable in drawing order. Sorting happens only after a change. Slots of
    // drawables removed while the renderer walks the list read as nullptr until the next call, and
    // drawables added meanwhile are appended, so walk it by index.
    const std::vector<Drawable*>& Sorted();
    size_t size() const { return count_; }

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // The first camera enabled that is still enabled; nullptr when there is none.
    Camera* firstCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

private:
    std::vector<Drawable*> drawables_;
    std::vector<Camera*> cameras_;
    size_t count_ = 0;
    bool unsorted_ = false;
};

}  // namespace Engine

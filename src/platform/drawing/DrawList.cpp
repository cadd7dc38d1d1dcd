/*
 * Keeps a scene's drawables in drawing order without moving entries while they are walked: Remove
 * only empties a slot and Add only appends, and the next Sorted call closes the gaps, sorts and
 * renumbers each listIndex_.
 */
#include "platform/drawing/DrawList.h"

#include <algorithm>
#include <tuple>

#include "platform/drawing/Drawable.h"

namespace Engine {

DrawList::DrawList(Scene&) {}

// Drawables may outlive the list, and their destructor calls Remove through list_, so that pointer
// is cleared here.
DrawList::~DrawList() {
    for (Drawable* d : drawables_)
        if (d) d->list_ = nullptr;
}

void DrawList::Add(Drawable& drawable) {
    if (drawable.list_ == this) return;
    drawable.list_ = this;
    drawable.listIndex_ = static_cast<int32_t>(drawables_.size());
    drawables_.push_back(&drawable);
    ++count_;
    unsorted_ = true;
}

void DrawList::Remove(Drawable& drawable) {
    if (drawable.list_ != this) return;
    drawables_[static_cast<size_t>(drawable.listIndex_)] = nullptr;
    drawable.list_ = nullptr;
    drawable.listIndex_ = -1;
    --count_;
    unsorted_ = true;
}

const std::vector<Drawable*>& DrawList::Sorted() {
    if (!unsorted_) return drawables_;
    unsorted_ = false;
    std::erase(drawables_, nullptr);
    std::sort(drawables_.begin(), drawables_.end(), [](const Drawable* a, const Drawable* b) {
        // The serial settles ties, so drawables with equal sorting orders do not swap places
        // between sorts.
        return std::tuple(a->space_, a->sortingOrder_, a->serial_) < std::tuple(b->space_, b->sortingOrder_, b->serial_);
    });
    for (size_t i = 0; i < drawables_.size(); ++i) drawables_[i]->listIndex_ = static_cast<int32_t>(i);
    return drawables_;
}

void DrawList::AddCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void DrawList::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

}  // namespace Engine

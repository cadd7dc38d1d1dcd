/*
 * Puts a component on its scene's DrawList when it is enabled and takes it off when it is disabled
 * or destroyed, so that the list keeps no pointer to it.
 */
#include "platform/drawing/Drawable.h"

#include "platform/drawing/DrawList.h"
#include "platform/scene/Scene.h"

namespace Engine {
namespace {
uint64_t g_nextSerial = 0;
}  // namespace

Drawable::Drawable(DrawSpace space) : space_(space), serial_(g_nextSerial++) {}

Drawable::~Drawable() {
    if (list_) list_->Remove(*this);
}

void Drawable::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    // Takes effect at the next DrawList::Sorted.
    if (list_) list_->MarkUnsorted();
}

void Drawable::OnEnable() {
    scene().System<DrawList>().Add(*this);
    OnDrawableEnable();
}

void Drawable::OnDisable() {
    if (list_) list_->Remove(*this);
    OnDrawableDisable();
}

}  // namespace Engine

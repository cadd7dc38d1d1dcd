/*
 * Owns a scene's objects and runs their components' handlers through each stage of a frame. Wake
 * and Sleep turn activation changes into Awake, OnEnable and OnDisable; RunStarts then calls Start
 * and enters the component in the lists that the update passes walk. Destroy only queues, and
 * EndFrame does the work, so objects are not freed in the middle of a pass. Removed components
 * leave null slots in the lists until FreeMarked closes the gaps. Handlers can change nearly
 * anything, so loops that call them work on snapshots of Refs or by index.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/Templates.h"
#include "platform/scene/Time.h"

namespace Engine {
namespace {

// Lists the root first and each parent before its children. Callers walk this flat copy, so a
// handler that reparents something does not disturb the walk.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

// Closes the gaps and writes each component's new position back through the reference indexOf
// returns: [A, null, B] becomes [A, B], and B's index goes from 2 to 1.
template <class List, class IndexOf>
void CompactList(List& list, IndexOf indexOf) {
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) indexOf(*list[i]) = static_cast<int32_t>(i);
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    Scene* previous = current_;
    current_ = this;  // handlers that run during teardown look up this scene
    // Objects go first, while the scheduler and the systems still exist, because destroying a
    // component calls into both.
    Clear();
    scheduler_.Clear();
    systemOrder_.clear();
    systems_.clear();
    current_ = previous == this ? nullptr : previous;
}

Scene::Batch::Batch(Scene& scene) : scene_(scene) { ++scene_.batchDepth_; }

// Only the outermost batch wakes anything. The list is moved out first, so a handler that opens a
// batch of its own fills a fresh one, and objects that died or were deactivated meanwhile are
// skipped.
Scene::Batch::~Batch() {
    if (--scene_.batchDepth_ > 0) return;
    auto pending = std::move(scene_.pendingWake_);
    scene_.pendingWake_.clear();
    for (auto& ref : pending)
        if (GameObject* object = ref.Get(); object && object->activeInHierarchy()) scene_.Wake(*object);
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    // Objects are held by pointer, so the address returned stays the same while objects_ grows.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* object = objects_.back().get();
    if (parent) object->transform().SetParent(parent, false);
    return object;
}

GameObject* Scene::Instantiate(const std::string& templateName, Transform* parent) {
    const TemplateBuilder* builder = Templates::Find(templateName);
    if (!builder) return nullptr;
    return Build(*builder, templateName, nullptr, parent);
}

GameObject* Scene::Instantiate(const std::string& templateName, Vec3 position, Transform* parent) {
    const TemplateBuilder* builder = Templates::Find(templateName);
    if (!builder) return nullptr;
    return Build(*builder, templateName, &position, parent);
}

GameObject* Scene::Build(const TemplateBuilder& builder, const std::string& templateName, const Vec3* position,
                         Transform* parent) {
    // Holds back Awake and OnEnable until the builder has added everything and the position is
    // set; they run as this batch is destroyed on return, or later if an outer batch is open.
    Batch batch(*this);
    GameObject* root = CreateObject(templateName + "(Clone)", parent);
    try {
        builder(*root);
        if (position) root->transform().SetPosition(*position);
    } catch (...) {
        // A half-built tree must never wake up, nor stay where lookups would find it.
        root->SetActive(false);
        // The batch ends after this and passes over the root, which is inactive by now. The tree
        // itself is freed by the next EndFrame.
        Destroy(root);
        throw;
    }
    return root;
}

// Queues the object once, however often it is called. A delayed request does not set
// destroyQueued_, so a later immediate Destroy still takes effect first.
void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyQueued_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(object), Time::time() + delay});
        return;
    }
    object->destroyQueued_ = true;
    destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component, float delay) {
    if (!component || component->destroyQueued_) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(component), Time::time() + delay});
        return;
    }
    component->destroyQueued_ = true;
    destroyQueue_.emplace_back(component);
}

// Returns the first match in creation order and passes over inactive objects.
GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects_)
        if (object->activeInHierarchy() && object->name() == name) return object.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_)
        if (object->activeInHierarchy() && object->tag() == tag) return object.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_)
        if (object->activeInHierarchy() && object->tag() == tag) found.push_back(object.get());
    return found;
}

// The stored index lets RemoveFromLists clear the slot without a search.
void Scene::Register(Component& component) {
    component.allIndex_ = static_cast<int32_t>(all_.size());
    all_.push_back(&component);
}

// Brings components under the root to life, parents before children. Awake runs once in a
// component's life, even if the component itself is disabled, and its OnEnable follows before the
// next component's Awake. Inside a batch the root is only noted for later.
void Scene::Wake(GameObject& root) {
    if (batchDepth_ > 0) {
        pendingWake_.emplace_back(&root);
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<Ref<Component>> components;
    for (GameObject* object : subtree)
        if (object->activeInHierarchy())
            for (const auto& c : object->components_)
                if (!c->enableCalled_ || !c->awoken_) components.emplace_back(c.get());

    // Handlers may create, destroy or deactivate anything; every step re-checks what it needs.
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || !c->gameObject_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            if (c->handlers_ & kHandlerAwake) c->Awake();
        }
        // Awake may have disabled, deactivated or already enabled this component, so all of it is
        // checked again.
        if (ref && c->enabled_ && !c->enableCalled_ && c->gameObject_->activeInHierarchy()) EnableComponent(*c);
    }
}

void Scene::Sleep(GameObject& root, bool stopRoutines) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<Ref<Component>> components;
    for (GameObject* object : subtree)
        for (const auto& c : object->components_) components.emplace_back(c.get());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c) continue;
        // Tested at this point rather than while collecting, so a component that an earlier
        // handler disabled does not get OnDisable twice.
        if (c->enableCalled_) DisableComponent(*c);
        // Also reaches components that were not enabled, as those can still have routines running.
        if (stopRoutines) scheduler_.StopAll(c);
    }
}

// State is updated before OnEnable, so a handler that disables its own component finds it properly
// enabled. startQueued_ keeps a component that is switched off and on before its Start from being
// queued twice.
void Scene::EnableComponent(Component& c) {
    c.enableCalled_ = true;
    RefreshRunnable(c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
    if (c.handlers_ & kHandlerOnEnable) c.OnEnable();
}

// The component keeps its list slots; clearing runnable_ is enough to make the passes skip it, and
// enabling it again keeps its place in the order.
void Scene::DisableComponent(Component& c) {
    c.enableCalled_ = false;
    RefreshRunnable(c);
    if (c.handlers_ & kHandlerOnDisable) c.OnDisable();
}

// Folds two conditions into the one flag the passes test, so it must be called after either of
// them changes.
void Scene::RefreshRunnable(Component& c) { c.runnable_ = c.enableCalled_ && c.started_; }

// Called as a component starts, so each pass runs in the order of the starts. Components without a
// given handler do not enter its list.
void Scene::AddToLists(Component& c) {
    if ((c.handlers_ & kHandlerUpdate) && c.updateIndex_ < 0) {
        c.updateIndex_ = static_cast<int32_t>(updateList_.size());
        updateList_.push_back(&c);
    }
    if ((c.handlers_ & kHandlerFixedUpdate) && c.fixedIndex_ < 0) {
        c.fixedIndex_ = static_cast<int32_t>(fixedList_.size());
        fixedList_.push_back(&c);
    }
    if ((c.handlers_ & kHandlerLateUpdate) && c.lateIndex_ < 0) {
        c.lateIndex_ = static_cast<int32_t>(lateList_.size());
        lateList_.push_back(&c);
    }
}

void Scene::RemoveFromLists(Component& c) {
    auto drop = [this](std::vector<Component*>& list, int32_t& index) {
        if (index < 0) return;
        // The slot is cleared, not erased: a pass may be walking this list, and erasing would
        // shift the indices stored in the components behind it.
        list[static_cast<size_t>(index)] = nullptr;
        index = -1;
        listsDirty_ = true;
    };
    drop(updateList_, c.updateIndex_);
    drop(fixedList_, c.fixedIndex_);
    drop(lateList_, c.lateIndex_);
    drop(all_, c.allIndex_);
}

void Scene::RunStarts() {
    // A Start may enable further components, which land in the emptied queue; looping starts them
    // in this same call.
    while (!pendingStart_.empty()) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the check below, so a component disabled before its Start is queued
            // again when it is next enabled.
            c->startQueued_ = false;
            if (!c->enableCalled_ || c->started_) continue;
            c->started_ = true;
            AddToLists(*c);
            RefreshRunnable(*c);
            if (c->handlers_ & kHandlerStart) c->Start();
        }
    }
}

void Scene::RunPhysicsStep(float dt) {
    RunStarts();
    // The size is taken once, so a component added during the pass first runs in the next one. A
    // slot may turn null on the way.
    for (size_t i = 0, n = fixedList_.size(); i < n; ++i) {
        Component* c = fixedList_[i];
        if (c && c->runnable_) c->FixedUpdate();
    }
    // A system's step may make the scene's first tween, and so another system: by index, not by
    // an iterator the new one would invalidate.
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->PhysicsStep(dt);
}

void Scene::RunUpdate() {
    RunStarts();
    for (size_t i = 0, n = updateList_.size(); i < n; ++i) {
        Component* c = updateList_[i];
        if (c && c->runnable_) c->Update();
    }
}

void Scene::RunRoutines() {
    // Targets that fall due here are only queued, so their routines can still go on in the Tick
    // below.
    RunDelayedDestroys();
    scheduler_.Tick();
}

// Does not call RunStarts, so a component enabled during Update gets no LateUpdate until a later
// pass has started it.
void Scene::RunLateUpdate() {
    for (size_t i = 0, n = lateList_.size(); i < n; ++i) {
        Component* c = lateList_[i];
        if (c && c->runnable_) c->LateUpdate();
    }
}

void Scene::RunAfterLateUpdate() {
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->AfterLateUpdate();
}

void Scene::RunDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    const double now = Time::time();
    // Keeps the entries still waiting in front, in order; the tail holds those due and those whose
    // target is gone. With now at 10, one due at 10.00000005 fires. The tail leaves the list
    // before any Destroy is called.
    auto due = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                     [now](const DelayedDestroy& d) { return d.due > now + 1e-7 && d.target; });
    std::vector<DelayedDestroy> fire(std::make_move_iterator(due), std::make_move_iterator(delayedDestroys_.end()));
    delayedDestroys_.erase(due, delayedDestroys_.end());
    for (auto& d : fire) {
        Object* target = d.target.Get();
        if (auto* object = dynamic_cast<GameObject*>(target)) Destroy(object);
        else if (auto* component = dynamic_cast<Component*>(target)) Destroy(component);
    }
}

// Destroys a whole subtree in stages: OnDisable for all, then OnDestroy for all, then removal from
// scheduler, lists and systems. Memory is released later by FreeMarked.
void Scene::DestroyNow(GameObject& object) {
    Sleep(object, true);
    std::vector<GameObject*> subtree;
    // Collected after Sleep, because OnDisable handlers may have changed the tree.
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        o->destroyQueued_ = o->destroyed_ = true;
        // Walks by index and re-reads the size, as OnDestroy may add components to this object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroyQueued_ = c.destroyed_ = true;
            // A component that never awoke gets no OnDestroy either.
            if (c.awoken_ && (c.handlers_ & kHandlerOnDestroy)) c.OnDestroy();
        }
    }
    for (GameObject* o : subtree) {
        for (const auto& c : o->components_) {
            // Sleep has stopped the routines already, but OnDestroy may have started new ones.
            scheduler_.StopAll(c.get());
            scheduler_.CancelAllInvokes(c.get());
            RemoveFromLists(*c);
            for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnComponentDestroyed(*c);
        }
    }
    if (Transform* parent = object.transform().parent()) std::erase(parent->children_, &object.transform());
    object.transform().parent_ = nullptr;
    objectsDirty_ = true;
}

void Scene::DestroyComponentNow(Component& c) {
    c.destroyed_ = true;
    if (c.enableCalled_) DisableComponent(c);
    if (c.awoken_ && (c.handlers_ & kHandlerOnDestroy)) c.OnDestroy();
    scheduler_.StopAll(&c);
    scheduler_.CancelAllInvokes(&c);
    RemoveFromLists(c);
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnComponentDestroyed(c);
    auto& owned = c.gameObject_->components_;
    auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != owned.end()) {
        // Moved aside rather than freed, so pointers to the component stay usable until
        // FreeMarked.
        freedComponents_.push_back(std::move(*it));
        owned.erase(it);
    }
}

void Scene::EndFrame() {
    // Handlers of what is destroyed may destroy more; that goes in the same frame.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue) {
            Object* target = ref.Get();
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                // A child queued along with its parent was already destroyed with the parent's
                // subtree.
                if (!object->destroyed_) DestroyNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                if (!component->destroyed_) DestroyComponentNow(*component);
            }
        }
    }
    FreeMarked();
}

// Frees what was destroyed, once the queue is empty. The lists can be compacted after the memory
// is gone because the slots of destroyed components are already null.
void Scene::FreeMarked() {
    freedComponents_.clear();
    if (objectsDirty_) {
        objectsDirty_ = false;
        std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
    }
    if (listsDirty_) {
        listsDirty_ = false;
        CompactList(updateList_, [](Component& c) -> int32_t& { return c.updateIndex_; });
        CompactList(fixedList_, [](Component& c) -> int32_t& { return c.fixedIndex_; });
        CompactList(lateList_, [](Component& c) -> int32_t& { return c.lateIndex_; });
        CompactList(all_, [](Component& c) -> int32_t& { return c.allIndex_; });
    }
}

void Scene::ApplicationQuit() {
    // Copied to Refs first, since a handler may register components and so reallocate all_, or
    // destroy some.
    std::vector<Ref<Component>> quitting;
    for (Component* c : all_)
        if (c && (c->handlers_ & kHandlerOnApplicationQuit)) quitting.emplace_back(c);
    for (auto& ref : quitting)
        if (Component* c = ref.Get()) c->OnApplicationQuit();
}

// Queues only the roots, as DestroyNow takes their children along. Destroy does not alter
// objects_, so the loop can walk it directly. Objects kept on load go as well.
void Scene::Clear() {
    for (const auto& object : objects_)
        if (!object->transform().parent()) Destroy(object.get());
    EndFrame();
    delayedDestroys_.clear();
    pendingStart_.clear();
    pendingWake_.clear();
    keptOnLoad_.clear();
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object || IsKeptOnLoad(*object)) return;
    // ChangeScene looks at roots only, so a kept object must be one; as a child it would be
    // destroyed with its parent.
    if (object->transform().parent()) object->transform().SetParent(nullptr, true);
    keptOnLoad_.emplace_back(object);
}

bool Scene::IsKeptOnLoad(const GameObject& object) const {
    for (const Ref<GameObject>& kept : keptOnLoad_)
        if (kept.Get() == &object) return true;
    return false;
}

// Destroys every root that is not kept, before returning. Children of kept objects survive with
// them, and the scheduler is left alone so their routines go on.
void Scene::ChangeScene() {
    std::erase_if(keptOnLoad_, [](const Ref<GameObject>& kept) { return !kept; });
    for (const auto& object : objects_)
        if (!object->transform().parent() && !IsKeptOnLoad(*object)) Destroy(object.get());
    EndFrame();
}

}  // namespace Engine

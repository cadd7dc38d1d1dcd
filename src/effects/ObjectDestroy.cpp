/*
 * Schedules one delayed call that destroys the whole object, not just this component.
 */
#include "effects/ObjectDestroy.h"

#include "platform/scene/Scene.h"

void ObjectDestroy::Start() { Invoke("DestroyObj", kLifetime, [this] { DestroyObj(); }); }

void ObjectDestroy::DestroyObj() { scene().Destroy(&gameObject()); }

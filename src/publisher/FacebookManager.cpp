#include "publisher/FacebookManager.h"

// The SDK may outlive this manager: its callbacks do nothing once the manager is gone.
void FacebookManager::Awake() {
    const Engine::Ref<FacebookManager> self(this);
    launch_.Start(
        sdk,
        [self] {
            if (self) self->InitCallback();
        },
        &FacebookManager::OnHideGame);
}

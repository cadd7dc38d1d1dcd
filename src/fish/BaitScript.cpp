#include "fish/BaitScript.h"

void BaitScript::Awake() {
    instance = this;
}

void BaitScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

#include "cycle/ResizeCamera.h"

#include "platform/drawing/Camera.h"
#include "platform/device/Device.h"

float ResizeCamera::OrthographicSizeFor(float aspect) {
    // Narrow screens keep the visible width of a 10:16 screen; wider ones keep its height.
    if (aspect >= 0.625f) return 4.6783624f;
    return (0.625f / aspect) * 4.4444447f;
}

void ResizeCamera::Start() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const float aspect = static_cast<float>(Engine::Device::screenWidth()) / static_cast<float>(Engine::Device::screenHeight());
    camera->SetOrthographicSize(OrthographicSizeFor(aspect));
}

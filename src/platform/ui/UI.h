#pragma once

// The interface layer in one include: canvas, elements, graphics, buttons, scroll views, the event
// system and the development overlay.
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDebugLabel.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIGridLayout.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIParticles.h"
#include "platform/ui/UIRawImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIText.h"

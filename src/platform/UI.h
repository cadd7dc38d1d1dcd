#pragma once

// The interface layer in one include: canvas, elements, graphics, buttons, scroll views, the event
// system and the development overlay.
#include "platform/UIButton.h"
#include "platform/UICanvas.h"
#include "platform/UIDebugLabel.h"
#include "platform/UIEventSystem.h"
#include "platform/UIGraphic.h"
#include "platform/UIImage.h"
#include "platform/UIRawImage.h"
#include "platform/UIRect.h"
#include "platform/UIScrollView.h"
#include "platform/UIText.h"

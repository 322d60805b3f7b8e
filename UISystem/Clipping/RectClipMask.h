#pragma once

#include "ScriptAPI/Math/Rect.h"
#include "UISystem/EventSystem/UIComponentBase.h"

namespace KestrumEngine
{
class RectTransform;
}

// A rectangular mask: the graphics under it are clipped to its rectangle. Here it tells where that
// rectangle lies on its canvas.
class RectClipMask : public UIComponentBase
{
    CORVANE_CLASS(RectClipMask, UIComponentBase)

    KestrumEngine::RectTransform* get_rectTransform();
    // The rectangle in the space of the nearest canvas above (its own space without one).
    KestrumEngine::Rect get_canvasRect();

    KestrumEngine::RectTransform* m_RectTransform = nullptr;
};

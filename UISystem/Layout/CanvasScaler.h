#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/EventSystem/UIComponentBase.h"

namespace KestrumEngine::UI
{
// The canvas's scaling settings: the resolution its layout was designed for. This form keeps the
// settings that screens read; fitting the canvas to the screen joins it with the layout system.
class CanvasScaler : public UIComponentBase
{
    CORVANE_CLASS(CanvasScaler, UIComponentBase)

    KestrumEngine::Vector2 get_referenceResolution() { return m_ReferenceResolution; }
    void set_referenceResolution(KestrumEngine::Vector2 value) { m_ReferenceResolution = value; }

    KestrumEngine::Vector2 m_ReferenceResolution{800.0f, 600.0f};
};
}

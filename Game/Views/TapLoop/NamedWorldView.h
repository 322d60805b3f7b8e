#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class PanelVisibility;
namespace KestrumEngine
{
class Transform;
}

// A place in the battle world that effects find by the name its object is registered under: the
// anchor they are put at, two offsets the effect hands it, and the panel it shows.
class NamedWorldView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NamedWorldView, KestrumEngine::CorvaneBehaviour)

public:
    // The anchor, or this object's own transform when none is set.
    KestrumEngine::Transform* get_Anchor();
    void SetOffsetA(float value) { offsetA = value; }
    void SetOffsetB(float value) { offsetB = value; }
    // Shows the panel when there is one.
    void Show();

    KestrumEngine::Transform* anchor = nullptr;
    PanelVisibility* panel = nullptr;
    float offsetA = 0.0f;
    float offsetB = 1.0f;
};

#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class Transform;
}

// Holds a row of buttons: its active children, in sibling order, sit side by side from left to
// right in cells of one width with a gap between them, the row centred on the container.
class KitButtonContainer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitButtonContainer, KestrumEngine::CorvaneBehaviour)

public:
    // Puts the transform under the container, after its children, keeping its local place until
    // the layout, and lays the children out again.
    void AddChild(KestrumEngine::Transform* child);
    // Lays the active children out again.
    virtual void Reposition();
    // The number of children the last layout placed.
    int32_t get_PlacedCount() { return placedCount; }

    // Engine message.
    void Start() { Reposition(); }

    float cellWidth = 200.0f;
    float spacing = 20.0f;
    int32_t placedCount = 0;
};

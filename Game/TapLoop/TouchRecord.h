#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

class DragTarget;

// One finger that began on the battle scene and has not ended: where it began, what it grabbed
// and how many pickups it tapped.
class TouchRecord : public corvane::Object
{
    CORVANE_CLASS(TouchRecord, corvane::Object)

public:
    static TouchRecord* New(KestrumEngine::Vector3 start);

    // Each passes the offset from the start to the grabbed target; nothing without one.
    void Drag(KestrumEngine::Vector3 position);
    void Release(KestrumEngine::Vector3 position);
    void Cancel();

    KestrumEngine::Vector3 StartPosition{};
    DragTarget* Target = nullptr;
    int32_t TapCount = 0;
};

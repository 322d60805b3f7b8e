#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
class CorvaneBehaviour;
}

// One finger that began on the battle scene and has not ended: where it began, the drag target it
// grabbed (the touch input drives it) and how many pickups it tapped.
class TouchRecord : public corvane::Object
{
    CORVANE_CLASS(TouchRecord, corvane::Object)

public:
    static TouchRecord* New(KestrumEngine::Vector3 start);

    KestrumEngine::Vector3 StartPosition{};
    KestrumEngine::CorvaneBehaviour* Target = nullptr;
    int32_t TapCount = 0;
};

#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Physics/RaycastHit.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

// One candidate of a pick: its widget depth (the ordering key), the physics hit, the world point
// and the object.
class DepthEntry : public corvane::Object
{
    CORVANE_CLASS(DepthEntry, corvane::Object)

    static DepthEntry* New();
    DepthEntry* Copy();
    // Highest depth first.
    static int32_t CompareByDepth(DepthEntry* a, DepthEntry* b);

    int32_t raycastDepth = 0;
    KestrumEngine::RaycastHit hit{};
    KestrumEngine::Vector3 worldPoint{0.0f, 0.0f, 0.0f};
    KestrumEngine::GameObject* target = nullptr;
};

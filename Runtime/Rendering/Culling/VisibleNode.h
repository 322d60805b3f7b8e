#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <cstdint>

class BaseRenderer;

// A renderer that survived culling, with the transform info the render loops read.
struct VisibleNode
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    int32_t transformType = 0;
    BaseRenderer* renderer = nullptr;
    // 0 when the node has no LOD group.
    float lodFade = 0.0f;
    // A spot or point light without a screen rectangle reached the node.
    uint8_t offScreenLightReached = 0;
};

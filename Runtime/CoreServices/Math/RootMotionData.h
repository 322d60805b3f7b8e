#pragma once

#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"

// The root motion an animator hands, with "OnAnimatorMoveBuiltin", to the components of its game
// object: the frame's movement and the rotation to reach. A receiver that applies it sets
// didApply, so that the animator does not move the transform itself and nobody applies it twice.
struct RootMotionData
{
    Vector3f deltaPosition;
    // Normalised.
    Quaternionf targetRotation;
    // 1: the body keeps its own velocity along its up axis and feels its full gravity; 0: it
    // follows the animation on that axis and gravity is cancelled.
    float gravityWeight;
    bool didApply;
};

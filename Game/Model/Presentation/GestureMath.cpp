/*
 * Finds a vector's direction in degrees by settling the axes first, then correcting an arcsine by
 * quadrant.
 */
#include "Game/Model/Presentation/GestureMath.h"

#include "Game/Base/GameAssembly.h"

#include <cmath>

namespace
{
constexpr float kDegreesPerRadian = 57.29578f;
}

float GestureMath::VectorAngle(KestrumEngine::Vector2 vector)
{
    const float x = vector.x;
    const float y = vector.y;
    if (x == 0.0f)
        return y > 0.0f ? 90.0f : (y < 0.0f ? 270.0f : 0.0f);
    if (y == 0.0f)
        return x > 0.0f ? 0.0f : 180.0f;
    // asin covers only -90 to 90, so the signs of x and y pick the quadrant: (-1, 1) gives 45 and
    // becomes 135, (-1, -1) gives -45 and becomes 225, (1, -1) gives -45 and becomes 315.
    const float degrees = std::asin(y / std::sqrt(x * x + y * y)) * kDegreesPerRadian;
    if (x < 0.0f)
        return 180.0f - degrees;
    return y > 0.0f ? degrees : 360.0f + degrees;
}

CORVANE_DEFINE_CLASS(GestureMath, GameAssembly, "", "GestureMath", corvane::kClassPublic, CORVANE_METHOD(VectorAngle))

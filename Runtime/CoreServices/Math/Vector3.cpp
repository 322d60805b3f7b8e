/*
 * Normalises a vector by scaling it to its largest component before taking the square root.
 */
#include "Runtime/CoreServices/Math/Vector3.h"

Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength)
{
    // Components this small are noise; dropping them keeps an almost axis-aligned vector exactly on its axis.
    const float kZero = 1e-5f;
    float c[3] = {v.x, v.y, v.z};
    for (float& component : c)
    {
        if (std::fabs(component) <= kZero)
            component = 0.0f;
    }

    int reference = 0;
    for (int i = 1; i < 3; ++i)
    {
        if (std::fabs(c[i]) > std::fabs(c[reference]))
            reference = i;
    }
    const float r = std::fabs(c[reference]);
    if (r == 0.0f)
    {
        outInverseLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // Both ratios lie in [-1, 1], so their squares cannot overflow. For (3, 0, 4), r is 4, a is
    // 0.75, b is 0 and s is 0.8, giving (0.6, 0, 0.8).
    const float a = c[(reference + 1) % 3] / r;
    const float b = c[(reference + 2) % 3] / r;
    const float s = static_cast<float>(1.0 / std::sqrt(static_cast<double>(a * a + b * b + 1.0f)));

    float result[3];
    result[reference] = c[reference] < 0.0f ? -s : s;
    result[(reference + 1) % 3] = a * s;
    result[(reference + 2) % 3] = b * s;
    // The length is r / s, so its inverse is s / r: 0.8 / 4 = 0.2 above.
    outInverseLength = s / r;
    return Vector3f(result[0], result[1], result[2]);
}

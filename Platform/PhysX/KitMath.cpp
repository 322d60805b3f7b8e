/*
 * Turns a rotation matrix into a unit quaternion by solving first for a component that is well
 * away from zero, then dividing by it to get the other three.
 */
#include "Platform/PhysX/KitMath.h"

namespace kit3d
{
Quat QuatFromMatrix(const Mat33& m)
{
    const float trace = m.at(0, 0) + m.at(1, 1) + m.at(2, 2);
    Quat q;
    // With a positive trace w is large enough to divide by, and s is 4w: the identity has trace 3,
    // so s = 4 and w = 1.
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quat((m.at(2, 1) - m.at(1, 2)) / s, (m.at(0, 2) - m.at(2, 0)) / s, (m.at(1, 0) - m.at(0, 1)) / s,
                 0.25f * s);
    }
    else if (m.at(0, 0) > m.at(1, 1) && m.at(0, 0) > m.at(2, 2))
    {
        // Here s is 4x. A half turn about x has the diagonal (1, -1, -1) and trace -1, so s = 4
        // and the result is (1, 0, 0, 0).
        const float s = std::sqrt(1.0f + m.at(0, 0) - m.at(1, 1) - m.at(2, 2)) * 2.0f;
        q = Quat(0.25f * s, (m.at(0, 1) + m.at(1, 0)) / s, (m.at(0, 2) + m.at(2, 0)) / s,
                 (m.at(2, 1) - m.at(1, 2)) / s);
    }
    else if (m.at(1, 1) > m.at(2, 2))
    {
        const float s = std::sqrt(1.0f + m.at(1, 1) - m.at(0, 0) - m.at(2, 2)) * 2.0f;
        q = Quat((m.at(0, 1) + m.at(1, 0)) / s, 0.25f * s, (m.at(1, 2) + m.at(2, 1)) / s,
                 (m.at(0, 2) - m.at(2, 0)) / s);
    }
    else
    {
        const float s = std::sqrt(1.0f + m.at(2, 2) - m.at(0, 0) - m.at(1, 1)) * 2.0f;
        q = Quat((m.at(0, 2) + m.at(2, 0)) / s, (m.at(1, 2) + m.at(2, 1)) / s, 0.25f * s,
                 (m.at(1, 0) - m.at(0, 1)) / s);
    }
    return q.getNormalized();
}
}

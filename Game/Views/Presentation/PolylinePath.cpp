/*
 * Finds a point along a polyline by walking its pieces and interpolating in the one where the
 * requested share of the length falls. Lengths are measured between the untransformed points; only
 * the chosen point is converted to world space.
 */
#include "Game/Views/Presentation/PolylinePath.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::Vector3;

Vector3 PolylinePath::Evaluate(float t)
{
    KestrumEngine::Transform* own = get_transform();
    const int32_t count = points != nullptr ? points->get_Length() : 0;
    if (count == 0)
        return own->get_position();
    if (count == 1 || t <= 0.0f)
        return own->TransformPoint(points->UncheckedAt(0));
    // Four points make 3 pieces when open and 4 when closed, the last running from point 3 back to
    // point 0 through the modulo in pointAt.
    const int32_t pieces = closed ? count : count - 1;
    auto pointAt = [&](int32_t i) { return points->UncheckedAt(i % count); };
    float length = 0.0f;
    for (int32_t i = 0; i < pieces; ++i)
        length += Vector3::Distance(pointAt(i), pointAt(i + 1));
    if (t >= 1.0f || length <= 0.0f)
        return own->TransformPoint(closed ? pointAt(0) : pointAt(count - 1));
    float remaining = t * length;
    for (int32_t i = 0; i < pieces; ++i)
    {
        const float piece = Vector3::Distance(pointAt(i), pointAt(i + 1));
        // With pieces of length 3 and 1, t = 0.875 starts at 3.5 and has 0.5 left in the second
        // piece, so its midpoint. Pieces without length are passed over, as they would divide by
        // zero.
        if (remaining <= piece && piece > 0.0f)
            return own->TransformPoint(Vector3::Lerp(pointAt(i), pointAt(i + 1), remaining / piece));
        remaining -= piece;
    }
    // Reached when rounding leaves a little length over after the last piece.
    return own->TransformPoint(closed ? pointAt(0) : pointAt(count - 1));
}

CORVANE_DEFINE_CLASS(PolylinePath, GameAssembly, "", "PolylinePath", corvane::kClassPublic,
                     CORVANE_FIELD(points, corvane::kFieldPublic), CORVANE_FIELD(closed, corvane::kFieldPublic),
                     CORVANE_METHOD(Evaluate))

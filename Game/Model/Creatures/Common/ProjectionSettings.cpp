/*
 * Slides a point along the slanted light onto the ground line and registers the shared projection
 * settings.
 */
#include "Game/Model/Creatures/Common/ProjectionSettings.h"

#include "Game/Base/GameAssembly.h"

#include <cmath>

using KestrumEngine::Vector3;

Vector3 ProjectionSettings::Project(Vector3& position, float height, float offset)
{
    // The sign is kept, so -0.005 becomes -0.01, and the division below never meets zero.
    if (std::fabs(height) < kSmallestHeight)
        height = std::signbit(height) ? -kSmallestHeight : kSmallestHeight;
    const Vector3 from = position;
    // With height 20 and offset 1, (3, 5, 1) lands at (3.2, 1, 1).
    position = Vector3(from.x + (from.y - offset) / height, offset, from.z);
    const Vector3 travel = position - from;
    if (travel.x == 0.0f && travel.y == 0.0f && travel.z == 0.0f)
        return Vector3(0.0f, -1.0f, 0.0f);
    return Vector3::Normalize(travel);
}

CORVANE_DEFINE_CLASS(ProjectionSettings, GameAssembly, "", "ProjectionSettings", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Height, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Offset, corvane::kFieldPublic))

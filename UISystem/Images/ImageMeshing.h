#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

class VertexHelper;

// The quad operations the image layouts share.
namespace image_mesh
{
// From one value to another with the fraction clamped to [0, 1].
inline float Lerp(float from, float to, float t)
{
    return from + (to - from) * (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

// Corners min and max with texture coordinates uvMin and uvMax, as two triangles.
void AddQuad(VertexHelper* vertices, KestrumEngine::Vector2 min, KestrumEngine::Vector2 max,
             KestrumEngine::Color32 color, KestrumEngine::Vector2 uvMin, KestrumEngine::Vector2 uvMax);
// Four corners in the order lower-left, upper-left, upper-right, lower-right.
void AddQuad(VertexHelper* vertices, const KestrumEngine::Vector3 (&positions)[4], KestrumEngine::Color32 color,
             const KestrumEngine::Vector3 (&uvs)[4]);
}

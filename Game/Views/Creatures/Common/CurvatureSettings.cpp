/*
 * Bends flat positions onto a sphere in script code and publishes the sphere's radius and offset
 * as global shader floats. WorldCurvature compares its own fields with the shared static values
 * each frame and pushes a difference through its setters into ApplyRadius and ApplyOffset, which
 * store and publish in one step. Bend reads the same statics, so both sides work from one pair of
 * numbers.
 */
#include "Game/Views/Creatures/Common/CurvatureSettings.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Shader.h"

#include <algorithm>
#include <cmath>

void CurvatureSettings::ApplyRadius(float value)
{
    radius = value;
    KestrumEngine::Shader::SetGlobalFloat(corvane::String::New(kRadiusProperty), radius);
}

void CurvatureSettings::ApplyOffset(float value)
{
    offset = value;
    KestrumEngine::Shader::SetGlobalFloat(corvane::String::New(kOffsetProperty), offset);
}

void CurvatureSettings::Bend(KestrumEngine::Vector3& position, KestrumEngine::Vector3& normal)
{
    BendWith(position, normal, radius, offset);
}

// The radius divides, so it must not be 0. With r 10 and o 0, the point (6, 0, 0) gives the normal
// (0.6, 0.8, 0), a lift of 10 and the result (6, -2, 0).
void CurvatureSettings::BendWith(KestrumEngine::Vector3& position, KestrumEngine::Vector3& normal, float r, float o)
{
    const KestrumEngine::Vector3 q(position.x / r, position.y / r, position.z / r);
    // Beyond the sphere's rim the square root would be of a negative number: the normal then lies flat.
    normal = KestrumEngine::Vector3(q.x, std::sqrt(std::max(0.0f, 1.0f - (q.x * q.x + q.z * q.z))), q.z);
    const float lift = position.y + r;
    position = KestrumEngine::Vector3(normal.x * lift, -r + normal.y * lift, normal.z * lift);
    position.y += o;
}

void WorldCurvature::Update()
{
    // The setter copies this very float into the static, so the exact comparison holds from then
    // on and an unchanged field costs no shader call.
    if (CurvatureSettings::get_Radius() != radius)
        SetRadius(radius);
    if (CurvatureSettings::get_Offset() != offset)
        SetOffset(offset);
}

void WorldCurvature::SetRadius(float value)
{
    radius = value;
    CurvatureSettings::ApplyRadius(value);
}

void WorldCurvature::SetOffset(float value)
{
    offset = value;
    CurvatureSettings::ApplyOffset(value);
}

CORVANE_DEFINE_CLASS(CurvatureSettings, GameAssembly, "", "CurvatureSettings", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(radius, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(offset, corvane::kFieldPrivate), CORVANE_METHOD(get_Radius),
                     CORVANE_METHOD(get_Offset), CORVANE_METHOD(ApplyRadius), CORVANE_METHOD(ApplyOffset))
CORVANE_DEFINE_CLASS(WorldCurvature, GameAssembly, "", "WorldCurvature", corvane::kClassPublic,
                     CORVANE_FIELD(radius, corvane::kFieldPublic), CORVANE_FIELD(offset, corvane::kFieldPublic),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(Update), CORVANE_METHOD(SetRadius),
                     CORVANE_METHOD(SetOffset))

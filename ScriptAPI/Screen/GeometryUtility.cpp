#include "ScriptAPI/Screen/GeometryUtility.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
namespace
{
constexpr int64_t kFrustumPlanes = 6;
}

Plane Plane::Through(Vector3 normal, Vector3 point)
{
    const Vector3 unit = Vector3::Normalize(normal);
    return Plane{unit, -Vector3::Dot(unit, point)};
}

bool Plane::Raycast(Ray ray, float& enter) const
{
    const float facing = Vector3::Dot(ray.m_Direction, m_Normal);
    if (Mathf::NearlyEqual(facing, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    enter = (-Vector3::Dot(ray.m_Origin, m_Normal) - m_Distance) / facing;
    return enter > 0.0f;
}

corvane::Array<Plane>* GeometryUtility::CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix)
{
    auto* planes = corvane::Array<Plane>::New(kFrustumPlanes);
    INTERNAL_CALL_Internal_ExtractPlanes(planes, &worldToProjectionMatrix);
    return planes;
}

corvane::Array<Plane>* GeometryUtility::CalculateFrustumPlanes(Behaviour* camera)
{
    Matrix4x4 projection{};
    KS_INTERNAL_CALL("KestrumEngine.Camera::INTERNAL_get_projectionMatrix(KestrumEngine.Matrix4x4&)",
                     void(Behaviour*, Matrix4x4*))
    (camera, &projection);
    Matrix4x4 worldToCamera{};
    KS_INTERNAL_CALL("KestrumEngine.Camera::INTERNAL_get_worldToCameraMatrix(KestrumEngine.Matrix4x4&)",
                     void(Behaviour*, Matrix4x4*))
    (camera, &worldToCamera);
    return CalculateFrustumPlanes(projection * worldToCamera);
}

bool GeometryUtility::TestPlanesAABB(corvane::Array<Plane>* planes, Bounds bounds)
{
    return INTERNAL_CALL_TestPlanesAABB(planes, &bounds);
}

void GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes(corvane::Array<Plane>* planes, Matrix4x4* matrix)
{
    KS_INTERNAL_CALL("KestrumEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes(KestrumEngine.Plane[],"
                     "KestrumEngine.Matrix4x4&)",
                     void(corvane::Array<Plane>*, Matrix4x4*))
    (planes, matrix);
}

bool GeometryUtility::INTERNAL_CALL_TestPlanesAABB(corvane::Array<Plane>* planes, Bounds* bounds)
{
    return KS_INTERNAL_CALL(
        "KestrumEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB(KestrumEngine.Plane[],KestrumEngine.Bounds&)",
        bool(corvane::Array<Plane>*, Bounds*))(planes, bounds);
}
}

using KestrumEngine::GeometryUtility;
using FrustumPlanesOfMatrix = corvane::Array<KestrumEngine::Plane>* (*)(KestrumEngine::Matrix4x4);
using FrustumPlanesOfCamera = corvane::Array<KestrumEngine::Plane>* (*)(KestrumEngine::Behaviour*);

CORVANE_DEFINE_VALUE_TYPE(KestrumEngine::Plane, 16, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Plane",
                          corvane::kClassPublic | corvane::kClassSealed,
                          CORVANE_FIELD(m_Normal, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Distance, corvane::kFieldPrivate), CORVANE_METHOD(get_normal),
                          CORVANE_METHOD(get_distance))
CORVANE_DEFINE_CLASS(KestrumEngine::GeometryUtility, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "GeometryUtility", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD_NAMED("CalculateFrustumPlanes",
                                          static_cast<FrustumPlanesOfMatrix>(&GeometryUtility::CalculateFrustumPlanes)),
                     CORVANE_METHOD_NAMED("CalculateFrustumPlanes",
                                          static_cast<FrustumPlanesOfCamera>(&GeometryUtility::CalculateFrustumPlanes)),
                     CORVANE_METHOD(TestPlanesAABB))

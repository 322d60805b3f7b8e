/*
 * Computes view-frustum planes and tests boxes against them, with the plane extraction and the
 * test itself done by the engine. The camera overload builds a combined matrix and hands it to the
 * matrix overload, whose array can then be passed to TestPlanesAABB.
 */
#include "ScriptAPI/Screen/GeometryUtility.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
namespace
{
// One plane for each side of the frustum; the array must have this length before the engine fills
// it.
constexpr int64_t kFrustumPlanes = 6;
}

corvane::Array<Plane>* GeometryUtility::CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix)
{
    auto* planes = corvane::Array<Plane>::New(kFrustumPlanes);
    // The engine writes into the existing array and returns nothing. The matrix is a by-value
    // parameter, so its address refers to a local copy.
    INTERNAL_CALL_Internal_ExtractPlanes(planes, &worldToProjectionMatrix);
    return planes;
}

corvane::Array<Plane>* GeometryUtility::CalculateFrustumPlanes(Behaviour* camera)
{
    // Both matrices come from Camera's own getters although the parameter is typed as Behaviour,
    // so the caller must pass a camera.
    Matrix4x4 projection{};
    KS_INTERNAL_CALL("KestrumEngine.Camera::INTERNAL_get_projectionMatrix(KestrumEngine.Matrix4x4&)",
                     void(Behaviour*, Matrix4x4*))
    (camera, &projection);
    Matrix4x4 worldToCamera{};
    KS_INTERNAL_CALL("KestrumEngine.Camera::INTERNAL_get_worldToCameraMatrix(KestrumEngine.Matrix4x4&)",
                     void(Behaviour*, Matrix4x4*))
    (camera, &worldToCamera);
    // The order matters, as matrix products do not commute: world points go to camera space first
    // and then through the projection. Swapping the factors would give different planes.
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

// The casts to the two function types choose between the overloads, as the bare name would be
// ambiguous.
CORVANE_DEFINE_CLASS(KestrumEngine::GeometryUtility, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "GeometryUtility", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD_NAMED("CalculateFrustumPlanes",
                                          static_cast<FrustumPlanesOfMatrix>(&GeometryUtility::CalculateFrustumPlanes)),
                     CORVANE_METHOD_NAMED("CalculateFrustumPlanes",
                                          static_cast<FrustumPlanesOfCamera>(&GeometryUtility::CalculateFrustumPlanes)),
                     CORVANE_METHOD(TestPlanesAABB))

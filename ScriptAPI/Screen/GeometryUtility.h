#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Math/Vector3.h"

namespace corvane
{
template<class T>
class Array;
}

namespace KestrumEngine
{
class Behaviour;

// View-frustum planes and box tests against them.
class GeometryUtility : public corvane::Object
{
    CORVANE_CLASS(GeometryUtility, corvane::Object)
    // Left, right, bottom, top, near and far, with inward normals.
    static corvane::Array<Plane>* CalculateFrustumPlanes(Matrix4x4 worldToProjectionMatrix);
    // The planes of the camera's view: its projection times its world-to-camera matrix.
    static corvane::Array<Plane>* CalculateFrustumPlanes(Behaviour* camera);
    // False when the box lies entirely behind one of the planes; touching counts as inside.
    static bool TestPlanesAABB(corvane::Array<Plane>* planes, Bounds bounds);

    static void INTERNAL_CALL_Internal_ExtractPlanes(corvane::Array<Plane>* planes, Matrix4x4* matrix);
    static bool INTERNAL_CALL_TestPlanesAABB(corvane::Array<Plane>* planes, Bounds* bounds);
};
}

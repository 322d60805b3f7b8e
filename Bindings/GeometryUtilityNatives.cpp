// The script API's GeometryUtility: the six frustum planes of a matrix, and whether a box lies
// inside a set of planes.

#include "Bindings/NativeFamilies.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"

#include <cmath>
#include <cstring>

namespace
{
// A plane as script code holds it: the unit normal, then the distance.
struct ScriptPlane
{
    float normal[3];
    float distance;
};
static_assert(sizeof(ScriptPlane) == 16);

// A matrix as script code holds it: column by column.
struct ScriptMatrix
{
    float m[16];
    float At(int row, int column) const { return m[row + column * 4]; }
};

// A box as script code holds it: the centre, then the half sizes.
struct ScriptBounds
{
    float center[3];
    float extents[3];
};

constexpr size_t kFrustumPlaneCount = 6;

// Left, right, bottom, top, near, far: the last row plus or minus the first three, normalised by
// the length of the normal.
void GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes(ScriptingArrayPtr planes, const ScriptMatrix* matrix)
{
    RaiseIfNullArgument(planes);
    RaiseIfNullArgument(matrix);
    if (ScriptingArrayLength(planes) < kFrustumPlaneCount)
        RaiseArgumentExceptionFormat("%s", "The planes array must hold 6 planes.");
    for (size_t i = 0; i < kFrustumPlaneCount; ++i)
    {
        const int row = static_cast<int>(i / 2);
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        float values[4];
        for (int column = 0; column < 4; ++column)
            values[column] = matrix->At(3, column) + sign * matrix->At(row, column);
        const float length = std::sqrt(values[0] * values[0] + values[1] * values[1] + values[2] * values[2]);
        ScriptPlane plane{};
        if (length > 0.0f)
            plane = ScriptPlane{{values[0] / length, values[1] / length, values[2] / length}, values[3] / length};
        std::memcpy(ScriptingArrayElementAddress(planes, i, sizeof(ScriptPlane)), &plane, sizeof plane);
    }
}

// False as soon as the box lies entirely behind one plane; a box touching a plane is inside. Any
// number of planes is tested.
bool GeometryUtility_INTERNAL_CALL_TestPlanesAABB(ScriptingArrayPtr planes, const ScriptBounds* bounds)
{
    RaiseIfNullArgument(planes);
    RaiseIfNullArgument(bounds);
    const size_t count = ScriptingArrayLength(planes);
    for (size_t i = 0; i < count; ++i)
    {
        ScriptPlane plane;
        std::memcpy(&plane, ScriptingArrayElementAddress(planes, i, sizeof(ScriptPlane)), sizeof plane);
        float sum = plane.distance;
        for (int axis = 0; axis < 3; ++axis)
            sum += plane.normal[axis] * bounds->center[axis] + std::fabs(plane.normal[axis]) * bounds->extents[axis];
        if (sum < 0.0f)
            return false;
    }
    return true;
}

#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kGeometryUtilityNatives[] = {
    NATIVE(GeometryUtility, INTERNAL_CALL_Internal_ExtractPlanes),
    NATIVE(GeometryUtility, INTERNAL_CALL_TestPlanesAABB),
};
#undef NATIVE
}

InternalCallFamily GetGeometryUtilityNatives()
{
    return MakeInternalCallFamily(kGeometryUtilityNatives);
}

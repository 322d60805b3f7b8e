#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <algorithm>
#include <cmath>

// The few matrix and vector forms the simulation needs on column-major affine matrices.

inline Vector3f MatrixColumn(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}

inline Vector3f MatrixTranslation(const Matrix4x4f& m)
{
    return MatrixColumn(m, 3);
}

// The upper 3x3 times v: a direction, without the translation.
inline Vector3f MultiplyVector3x3(const Matrix4x4f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

inline Vector3f MultiplyPoint3x4(const Matrix4x4f& m, const Vector3f& p)
{
    return MultiplyVector3x3(m, p) + MatrixTranslation(m);
}

inline Vector3f ScaleEach(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}

inline Vector3f MinEach(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

inline Vector3f MaxEach(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// v over its length, or zero when that length is 1e-5 or less.
inline Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// Module values given in one space and particles simulated in another: the matrix that carries
// module vectors into simulation space (local-to-world when the simulation is in the world), and
// its counterpart back into module space. Both identity and needed false when the spaces agree.
struct ModuleSpaceMatrices
{
    bool needed;
    Matrix4x4f toModule;
    Matrix4x4f toSimulation;
};

inline ModuleSpaceMatrices SelectModuleSpaceMatrices(bool simulationInWorld, bool moduleInWorld,
                                                     const Matrix4x4f& localToWorld, const Matrix4x4f& worldToLocal)
{
    ModuleSpaceMatrices result;
    result.needed = simulationInWorld != moduleInWorld;
    if (!result.needed)
    {
        result.toModule.SetIdentity();
        result.toSimulation.SetIdentity();
    }
    else if (simulationInWorld)
    {
        result.toSimulation = localToWorld;
        result.toModule = worldToLocal;
    }
    else
    {
        result.toSimulation = worldToLocal;
        result.toModule = localToWorld;
    }
    return result;
}

// The box (low, high) becomes the axis-aligned box around its image under the matrix's upper
// 3x3 (directions and displacements: no translation).
inline void TransformBoxDirections(Vector3f& low, Vector3f& high, const Matrix4x4f& m)
{
    const Vector3f center = MultiplyVector3x3(m, (low + high) * 0.5f);
    const Vector3f half = (high - low) * 0.5f;
    const Vector3f extent(
        std::fabs(m.Get(0, 0)) * half.x + std::fabs(m.Get(0, 1)) * half.y + std::fabs(m.Get(0, 2)) * half.z,
        std::fabs(m.Get(1, 0)) * half.x + std::fabs(m.Get(1, 1)) * half.y + std::fabs(m.Get(1, 2)) * half.z,
        std::fabs(m.Get(2, 0)) * half.x + std::fabs(m.Get(2, 1)) * half.y + std::fabs(m.Get(2, 2)) * half.z);
    low = center - extent;
    high = center + extent;
}

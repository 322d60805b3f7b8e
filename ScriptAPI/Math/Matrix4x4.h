#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"

#include <cstdint>

namespace KestrumEngine
{
// A 4x4 matrix value stored column by column (m00, m10, m20, m30, m01, ...); points are column
// vectors, so the translation sits in m03, m13, m23. Element index = row + column * 4.
struct Matrix4x4
{
    CORVANE_VALUE_TYPE(Matrix4x4)
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;

    // Indices 0 to 15; others raise an index-out-of-range exception.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    // Only the combined index row + column * 4 is range-tested.
    float get_Item(int32_t row, int32_t column) const { return get_Item(row + column * 4); }
    void set_Item(int32_t row, int32_t column, float value) { set_Item(row + column * 4, value); }
    Vector4 GetColumn(int32_t column) const;
    // The upper 3x4 part applied to the point; the bottom row is ignored.
    Vector3 MultiplyPointAffine(Vector3 point) const;
    Vector3 MultiplyPoint3x4(Vector3 point) const { return MultiplyPointAffine(point); }
    Vector3 MultiplyDirection(Vector3 direction) const;

    static Matrix4x4 get_identity();
    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);

    int32_t GetHashCode() const;
    // True only for a boxed Matrix4x4 with equal elements (NaN equals NaN); no tolerance.
    bool Equals(corvane::Object* other) const;
    corvane::String* ToString() const;

private:
    const float* Elements() const { return &m00; }
    float* Elements() { return &m00; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
}

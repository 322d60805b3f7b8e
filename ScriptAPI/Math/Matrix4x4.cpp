/*
 * Implements element access, point and direction transforms, multiplication, comparison, hashing
 * and text for a 4x4 float matrix, then registers the type with the script runtime. Indexed access
 * treats the fields as one run of sixteen floats; the row and column accessors fold into the
 * single-index ones, so the range test sits in one place. Only TRS leaves this code, handing the
 * composition to an engine internal call. The field order is shared by the accessors, the
 * comparison and the registration, so it has to change in all of them together.
 */
#include "ScriptAPI/Math/Matrix4x4.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/ValueHashing.h"
#include "ScriptAPI/Math/ValueIndexing.h"
#include "ScriptAPI/Math/ValueText.h"

#include <cstddef>

namespace KestrumEngine
{
// Elements() indexes onward from m00, so padding or an extra field before m33 would make get_Item,
// set_Item and Equals read the wrong floats. With 4-byte floats m33 must sit at byte 60.
static_assert(offsetof(Matrix4x4, m33) == 15 * sizeof(float), "the sixteen elements follow each other");

float Matrix4x4::get_Item(int32_t index) const
{
    if (index < 0 || index > 15)
        RaiseInvalidIndex();
    return Elements()[index];
}

void Matrix4x4::set_Item(int32_t index, float value)
{
    if (index < 0 || index > 15)
        RaiseInvalidIndex();
    Elements()[index] = value;
}

Vector4 Matrix4x4::GetColumn(int32_t column) const
{
    // Column 2 starts at 8 and reads elements 8 to 11, which are m02, m12, m22 and m32. Column 4
    // starts at 16 and column -1 at -4, so both raise in the first get_Item.
    const int32_t first = column * 4;
    return {get_Item(first), get_Item(first + 1), get_Item(first + 2), get_Item(first + 3)};
}

Vector3 Matrix4x4::MultiplyPointAffine(Vector3 p) const
{
    // The point counts as having a fourth component of 1, so m03, m13 and m23 are added whole, and
    // nothing is divided afterwards. An identity matrix with m03 = 5 takes (1, 2, 3) to (6, 2, 3).
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyDirection(Vector3 v) const
{
    // The fourth column is left out, so translation has no effect. Scale in the matrix still
    // changes the length, as the result is not normalised.
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 Matrix4x4::get_identity()
{
    Matrix4x4 identity{};
    identity.m00 = identity.m11 = identity.m22 = identity.m33 = 1.0f;
    return identity;
}

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale)
{
    // The internal call takes addresses and writes its answer through the last pointer. The
    // parameters are by-value copies, so the caller's variables are out of the engine's reach.
    Matrix4x4 result{};
    KS_INTERNAL_CALL("KestrumEngine.Matrix4x4::INTERNAL_CALL_TRS(KestrumEngine.Vector3&,KestrumEngine.Quaternion&,"
                     "KestrumEngine.Vector3&,KestrumEngine.Matrix4x4&)",
                     void(Vector3*, Quaternion*, Vector3*, Matrix4x4*))
    (&translation, &rotation, &scale, &result);
    return result;
}

int32_t Matrix4x4::GetHashCode() const
{
    // Each column's hash is shifted differently before the XOR, so the order of the columns
    // counts.
    return CombineHashes(GetColumn(0).GetHashCode(), GetColumn(1).GetHashCode(), GetColumn(2).GetHashCode(),
                         GetColumn(3).GetHashCode());
}

bool Matrix4x4::Equals(corvane::Object* other) const
{
    // The class must match exactly before the cast, because Unbox yields an untyped payload that
    // is then read as sixteen floats.
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<Matrix4x4>())
        return false;
    const Matrix4x4& m = *static_cast<const Matrix4x4*>(corvane::Unbox(other));
    for (int i = 0; i < 16; ++i)
    {
        // A byte comparison would not do here: it would tell +0 from -0 and could tell one NaN
        // from another.
        if (!FloatEquals(Elements()[i], m.Elements()[i]))
            return false;
    }
    return true;
}

corvane::String* Matrix4x4::ToString() const
{
    // Row by row.
    return FormatFloats("%\t%\t%\t%\n%\t%\t%\t%\n%\t%\t%\t%\n%\t%\t%\t%\n", 5,
                        {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33});
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 product{};
    for (int32_t row = 0; row < 4; ++row)
    {
        for (int32_t column = 0; column < 4; ++column)
        {
            // Row of a times column of b, so with column vectors a * b applies b first and a
            // second.
            product.set_Item(row, column,
                             a.get_Item(row, 0) * b.get_Item(0, column) + a.get_Item(row, 1) * b.get_Item(1, column) +
                                 a.get_Item(row, 2) * b.get_Item(2, column) +
                                 a.get_Item(row, 3) * b.get_Item(3, column));
        }
    }
    return product;
}
}

using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPublic;
using KestrumEngine::Matrix4x4;

namespace
{
// Gives the runtime a by-value signature to register, since the operator itself takes references.
Matrix4x4 Multiply(Matrix4x4 a, Matrix4x4 b)
{
    return a * b;
}
}

// The size of 64 is sixteen 4-byte floats, and the fields are listed in storage order. The casts
// choose between the one-index and two-index overloads, which share a name.
CORVANE_DEFINE_VALUE_TYPE(
    KestrumEngine::Matrix4x4, 64, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Matrix4x4",
    kClassPublic | kClassSerializable, CORVANE_FIELD(m00, kFieldPublic), CORVANE_FIELD(m10, kFieldPublic),
    CORVANE_FIELD(m20, kFieldPublic), CORVANE_FIELD(m30, kFieldPublic), CORVANE_FIELD(m01, kFieldPublic),
    CORVANE_FIELD(m11, kFieldPublic), CORVANE_FIELD(m21, kFieldPublic), CORVANE_FIELD(m31, kFieldPublic),
    CORVANE_FIELD(m02, kFieldPublic), CORVANE_FIELD(m12, kFieldPublic), CORVANE_FIELD(m22, kFieldPublic),
    CORVANE_FIELD(m32, kFieldPublic), CORVANE_FIELD(m03, kFieldPublic), CORVANE_FIELD(m13, kFieldPublic),
    CORVANE_FIELD(m23, kFieldPublic), CORVANE_FIELD(m33, kFieldPublic),
    CORVANE_METHOD_NAMED("get_Item", static_cast<float (Matrix4x4::*)(int32_t) const>(&Matrix4x4::get_Item)),
    CORVANE_METHOD_NAMED("set_Item", static_cast<void (Matrix4x4::*)(int32_t, float)>(&Matrix4x4::set_Item)),
    CORVANE_METHOD_NAMED("get_Item", static_cast<float (Matrix4x4::*)(int32_t, int32_t) const>(&Matrix4x4::get_Item)),
    CORVANE_METHOD_NAMED("set_Item", static_cast<void (Matrix4x4::*)(int32_t, int32_t, float)>(&Matrix4x4::set_Item)),
    CORVANE_METHOD(GetColumn), CORVANE_METHOD(MultiplyPointAffine), CORVANE_METHOD(MultiplyDirection),
    CORVANE_METHOD(get_identity), CORVANE_METHOD(TRS), CORVANE_METHOD(GetHashCode), CORVANE_METHOD(Equals),
    CORVANE_METHOD(ToString), CORVANE_METHOD_NAMED("op_Multiply", &Multiply))

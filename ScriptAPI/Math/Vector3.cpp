/*
 * Implements the 3D vector's interpolation, stepping, products, projections, comparison and text,
 * and registers the type with the script runtime. Magnitude is the shared length routine behind
 * Normalize, Distance and StepTowards, and ProjectOntoPlane is built on Project. The static
 * functions take their vectors by value and return a new one; set_Item and the one-argument Scale
 * change the object they are called on. As with Vector2, the operators == and != allow a tolerance
 * and Equals does not.
 */
#include "ScriptAPI/Math/Vector3.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/ValueHashing.h"
#include "ScriptAPI/Math/ValueIndexing.h"
#include "ScriptAPI/Math/ValueText.h"
#include "ScriptAPI/Math/VectorEquality.h"

#include <cmath>

namespace KestrumEngine
{
float Vector3::get_Item(int32_t index) const
{
    switch (index)
    {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: RaiseInvalidIndex();
    }
}

void Vector3::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0: x = value; break;
    case 1: y = value; break;
    case 2: z = value; break;
    // Raised before any component is written, so a bad index leaves the vector as it was.
    default: RaiseInvalidIndex();
    }
}

// Resolves to the static two-argument overload and stores its result in this object.
void Vector3::Scale(Vector3 scale)
{
    *this = Scale(*this, scale);
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t)
{
    t = Mathf::Saturate(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Moves along the straight line to target without overshooting. With maxDistance 3 and target (10,
// 0, 0), a start at (0, 0, 0) gives (3, 0, 0), while a start at (8, 0, 0) is only 2 away and gives
// target itself.
Vector3 Vector3::StepTowards(Vector3 current, Vector3 target, float maxDistance)
{
    const Vector3 difference = target - current;
    const float length = difference.get_magnitude();
    // Returning target itself avoids rounding error at the end of a movement. The separate zero
    // test matters when maxDistance is negative: without it, a current equal to target would be
    // divided by a length of 0. Otherwise a negative maxDistance moves away from target.
    if (length <= maxDistance || length == 0.0f)
        return target;
    return current + difference / length * maxDistance;
}

// The order of the operands sets the sign: right (1, 0, 0) with up (0, 1, 0) gives forward (0, 0,
// 1), and swapping them gives back. Parallel vectors give zero.
Vector3 Vector3::Cross(Vector3 a, Vector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Vector3::Normalize(Vector3 v)
{
    const float length = Magnitude(v);
    if (length > kNormalizeThreshold)
        return v / length;
    return get_zero();
}

// onNormal need not have unit length, since the result is divided by its squared length. For v (3,
// 4, 0) and onNormal (2, 0, 0), squared is 4 and dot is 6, so x is 2 * 6 / 4 = 3 and the result is
// (3, 0, 0).
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal)
{
    // Has to come before the read of Mathf::Epsilon below, which is a static of that class.
    corvane::EnsureClassInitialized(corvane::ClassOf<Mathf>());
    const float squared = onNormal.x * onNormal.x + onNormal.y * onNormal.y + onNormal.z * onNormal.z;
    // A normal of almost no length has no usable direction, and dividing by its squared length
    // would give NaN or huge values.
    if (squared < Mathf::Epsilon)
        return get_zero();
    const float dot = Dot(v, onNormal);
    return {onNormal.x * dot / squared, onNormal.y * dot / squared, onNormal.z * dot / squared};
}

// Removes the part of v along the normal: (3, 4, 0) with normal (2, 0, 0) leaves (0, 4, 0). When
// Project returns zero for a tiny normal, v comes back unchanged.
Vector3 Vector3::ProjectOntoPlane(Vector3 v, Vector3 planeNormal)
{
    return v - Project(v, planeNormal);
}

float Vector3::Distance(Vector3 a, Vector3 b)
{
    return Magnitude(a - b);
}

float Vector3::Magnitude(Vector3 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Works on each component by itself, so the result may be neither input: (1, 5, 0) and (2, 3, 0)
// give (1, 3, 0).
Vector3 Vector3::Min(Vector3 a, Vector3 b)
{
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b)
{
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

int32_t Vector3::GetHashCode() const
{
    // The different shifts for y and z make the hash depend on which component holds which value.
    return FloatHash(x) ^ HashShiftLeft(FloatHash(y), 2) ^ (FloatHash(z) >> 2);
}

bool Vector3::Equals(corvane::Object* other) const
{
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<Vector3>())
        return false;
    const Vector3& v = *static_cast<const Vector3*>(corvane::Unbox(other));
    return FloatEquals(x, v.x) && FloatEquals(y, v.y) && FloatEquals(z, v.z);
}

corvane::String* Vector3::ToString() const
{
    return FormatFloats("(%, %, %)", 1, {x, y, z});
}

bool operator==(Vector3 a, Vector3 b)
{
    // An infinite component minus an equal infinity is NaN, so such a vector is neither == nor !=
    // to itself.
    return WithinEqualityBound(Vector3::SquaredMagnitude(a - b));
}

bool operator!=(Vector3 a, Vector3 b)
{
    return BeyondEqualityBound(Vector3::SquaredMagnitude(a - b));
}
}

using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPublic;
using KestrumEngine::Vector3;

// The 12 is the size of three floats. Scale is registered twice under one name, and the casts tell
// the member that changes the object from the static one that returns a product.
CORVANE_DEFINE_VALUE_TYPE(
    KestrumEngine::Vector3, 12, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Vector3",
    kClassPublic | kClassSerializable, CORVANE_FIELD(x, kFieldPublic), CORVANE_FIELD(y, kFieldPublic),
    CORVANE_FIELD(z, kFieldPublic), CORVANE_METHOD(get_Item), CORVANE_METHOD(set_Item),
    CORVANE_METHOD_NAMED("Scale", static_cast<void (Vector3::*)(Vector3)>(&Vector3::Scale)),
    CORVANE_METHOD_NAMED("Scale", static_cast<Vector3 (*)(Vector3, Vector3)>(&Vector3::Scale)),
    CORVANE_METHOD(get_normalized), CORVANE_METHOD(get_magnitude), CORVANE_METHOD(get_squaredMagnitude),
    CORVANE_METHOD(Lerp), CORVANE_METHOD(StepTowards), CORVANE_METHOD(Cross), CORVANE_METHOD(Normalize),
    CORVANE_METHOD(Dot), CORVANE_METHOD(Project), CORVANE_METHOD(ProjectOntoPlane), CORVANE_METHOD(Distance),
    CORVANE_METHOD(Magnitude), CORVANE_METHOD(SquaredMagnitude), CORVANE_METHOD(Min), CORVANE_METHOD(Max),
    CORVANE_METHOD(get_zero), CORVANE_METHOD(get_one), CORVANE_METHOD(get_up), CORVANE_METHOD(get_down),
    CORVANE_METHOD(get_left), CORVANE_METHOD(get_right), CORVANE_METHOD(get_forward), CORVANE_METHOD(get_back),
    CORVANE_METHOD(GetHashCode), CORVANE_METHOD(Equals), CORVANE_METHOD(ToString),
    CORVANE_METHOD_NAMED("op_Addition", static_cast<Vector3 (*)(Vector3, Vector3)>(&KestrumEngine::operator+)),
    CORVANE_METHOD_NAMED("op_Subtraction", static_cast<Vector3 (*)(Vector3, Vector3)>(&KestrumEngine::operator-)),
    CORVANE_METHOD_NAMED("op_UnaryNegation", static_cast<Vector3 (*)(Vector3)>(&KestrumEngine::operator-)),
    CORVANE_METHOD_NAMED("op_Multiply", static_cast<Vector3 (*)(Vector3, float)>(&KestrumEngine::operator*)),
    CORVANE_METHOD_NAMED("op_Multiply", static_cast<Vector3 (*)(float, Vector3)>(&KestrumEngine::operator*)),
    CORVANE_METHOD_NAMED("op_Division", static_cast<Vector3 (*)(Vector3, float)>(&KestrumEngine::operator/)),
    CORVANE_METHOD_NAMED("op_Equality", static_cast<bool (*)(Vector3, Vector3)>(&KestrumEngine::operator==)),
    CORVANE_METHOD_NAMED("op_Inequality", static_cast<bool (*)(Vector3, Vector3)>(&KestrumEngine::operator!=)))

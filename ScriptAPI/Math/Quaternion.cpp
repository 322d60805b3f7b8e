/*
 * Implements rotations as four floats and registers them with the script runtime. Look rotations,
 * interpolation, inversion and Euler conversion go to engine internal calls, which take their
 * structs by address and write the answer through a final result pointer. Angles, products, vector
 * rotation and comparison are computed here. The public Euler methods speak degrees and the
 * Internal_ pair radians, with the conversion done between them. TurnTowards builds on Angle and
 * SlerpUnclamped.
 */
#include "ScriptAPI/Math/Quaternion.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/ValueHashing.h"
#include "ScriptAPI/Math/Vector4.h"

#include <cmath>

namespace KestrumEngine
{
namespace
{
// For unit quaternions the dot product is the cosine of half the angle between them, so this bound
// treats rotations less than about 0.16 degrees apart as equal.
constexpr float kQuaternionEqualityBound = 0.999999f;
}

Vector3 Quaternion::get_eulerDegrees() const
{
    // The engine answers in radians, so the scaling to degrees comes after the call.
    return Internal_ToEulerRad(*this) * Mathf::kRadiansToDegrees;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards)
{
    // The engine writes through this local's address, so it has to exist before the call and is
    // returned by value after it.
    Quaternion result{};
    KS_INTERNAL_CALL("KestrumEngine.Quaternion::INTERNAL_CALL_LookRotation(KestrumEngine.Vector3&,KestrumEngine."
                     "Vector3&,KestrumEngine.Quaternion&)",
                     void(Vector3*, Vector3*, Quaternion*))
    (&forward, &upwards, &result);
    return result;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    Quaternion result{};
    KS_INTERNAL_CALL("KestrumEngine.Quaternion::INTERNAL_CALL_Slerp(KestrumEngine.Quaternion&,KestrumEngine."
                     "Quaternion&,System.Single,KestrumEngine.Quaternion&)",
                     void(Quaternion*, Quaternion*, float, Quaternion*))
    (&a, &b, t, &result);
    return result;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t)
{
    // Takes t as it is, which TurnTowards needs for its negative fractions.
    Quaternion result{};
    KS_INTERNAL_CALL("KestrumEngine.Quaternion::INTERNAL_CALL_SlerpUnclamped(KestrumEngine.Quaternion&,KestrumEngine."
                     "Quaternion&,System.Single,KestrumEngine.Quaternion&)",
                     void(Quaternion*, Quaternion*, float, Quaternion*))
    (&a, &b, t, &result);
    return result;
}

Quaternion Quaternion::TurnTowards(Quaternion from, Quaternion to, float maxDegrees)
{
    const float angle = Angle(from, to);
    // Guards the division below. The result is to itself, which may be the negated form of from,
    // since Angle counts both signs as the same rotation.
    if (angle == 0.0f)
        return to;
    // The fraction is the share of the angle allowed: 30 of 90 degrees gives 1/3, while 120 of 90
    // is capped at 1 so the turn stops at to. There is no lower cap, so -30 gives -1/3 and
    // extrapolates away from to; Slerp would clamp that to 0.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    const float dot = Dot(a, b);
    // The absolute value makes q and -q match. Min keeps a dot product that rounding has pushed
    // above 1 out of acos, which would return NaN. A dot product of 0.7071 gives 2 * 45 = 90
    // degrees.
    return 2.0f * std::acos(Mathf::Min(std::fabs(dot), 1.0f)) * Mathf::kRadiansToDegrees;
}

Quaternion Quaternion::Inverse(Quaternion q)
{
    Quaternion result{};
    KS_INTERNAL_CALL("KestrumEngine.Quaternion::INTERNAL_CALL_Inverse(KestrumEngine.Quaternion&,KestrumEngine."
                     "Quaternion&)",
                     void(Quaternion*, Quaternion*))
    (&q, &result);
    return result;
}

Quaternion Quaternion::Euler(float x, float y, float z)
{
    // Scales to radians before the call, as Internal_FromEulerRad does no conversion of its own.
    return Internal_FromEulerRad(Vector3(x, y, z) * Mathf::kDegreesToRadians);
}

Quaternion Quaternion::Euler(Vector3 degrees)
{
    return Internal_FromEulerRad(degrees * Mathf::kDegreesToRadians);
}

Vector3 Quaternion::Internal_ToEulerRad(Quaternion q)
{
    // The result stays in radians; get_eulerDegrees does the scaling.
    Vector3 result{};
    KS_INTERNAL_CALL("KestrumEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(KestrumEngine.Quaternion&,"
                     "KestrumEngine.Vector3&)",
                     void(Quaternion*, Vector3*))
    (&q, &result);
    return result;
}

Quaternion Quaternion::Internal_FromEulerRad(Vector3 radians)
{
    Quaternion result{};
    KS_INTERNAL_CALL("KestrumEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(KestrumEngine.Vector3&,"
                     "KestrumEngine.Quaternion&)",
                     void(Vector3*, Quaternion*))
    (&radians, &result);
    return result;
}

int32_t Quaternion::GetHashCode() const
{
    // The component order is part of the hash, because CombineHashes shifts each position
    // differently.
    return CombineHashes(FloatHash(x), FloatHash(y), FloatHash(z), FloatHash(w));
}

bool Quaternion::Equals(corvane::Object* other) const
{
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<Quaternion>())
        return false;
    const Quaternion& q = *static_cast<const Quaternion*>(corvane::Unbox(other));
    // Compares field by field, so q and -q are unequal here although Angle puts them 0 degrees
    // apart. Unlike operator!=, it allows no small difference.
    return FloatEquals(x, q.x) && FloatEquals(y, q.y) && FloatEquals(z, q.z) && FloatEquals(w, q.w);
}

corvane::String* Quaternion::ToString() const
{
    return FormatFourFloats(x, y, z, w);
}

Quaternion operator*(Quaternion a, Quaternion b)
{
    // The order matters: for unit quaternions, (a * b) * v equals a * (b * v), so b turns the
    // vector first.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v)
{
    // Expands the rotation matrix of q from doubled products, which saves two full quaternion
    // products. With q = (0, 0, 0.7071, 0.7071), zz and wz are both about 1, so (1, 0, 0) becomes
    // (0, 1, 0), a quarter turn about z. The terms 1 - (yy + zz) and its like assume unit length.
    const float x2 = q.x * 2.0f;
    const float y2 = q.y * 2.0f;
    const float z2 = q.z * 2.0f;
    const float xx = q.x * x2;
    const float yy = q.y * y2;
    const float zz = q.z * z2;
    const float xy = q.x * y2;
    const float xz = q.x * z2;
    const float yz = q.y * z2;
    const float wx = q.w * x2;
    const float wy = q.w * y2;
    const float wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

bool operator!=(Quaternion a, Quaternion b)
{
    return Quaternion::Dot(a, b) <= kQuaternionEqualityBound;
}
}

using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPublic;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

// The size of 16 is four 4-byte floats. LookRotation, Euler and the two products are overloaded,
// so each needs a cast to name the function meant; both products register as op_Multiply.
CORVANE_DEFINE_VALUE_TYPE(
    KestrumEngine::Quaternion, 16, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Quaternion",
    kClassPublic | kClassSerializable, CORVANE_FIELD(x, kFieldPublic), CORVANE_FIELD(y, kFieldPublic),
    CORVANE_FIELD(z, kFieldPublic), CORVANE_FIELD(w, kFieldPublic), CORVANE_METHOD(get_eulerDegrees),
    CORVANE_METHOD(get_identity), CORVANE_METHOD(Dot),
    CORVANE_METHOD_NAMED("LookRotation", static_cast<Quaternion (*)(Vector3, Vector3)>(&Quaternion::LookRotation)),
    CORVANE_METHOD_NAMED("LookRotation", static_cast<Quaternion (*)(Vector3)>(&Quaternion::LookRotation)),
    CORVANE_METHOD(Slerp), CORVANE_METHOD(SlerpUnclamped), CORVANE_METHOD(TurnTowards), CORVANE_METHOD(Angle),
    CORVANE_METHOD(Inverse),
    CORVANE_METHOD_NAMED("Euler", static_cast<Quaternion (*)(float, float, float)>(&Quaternion::Euler)),
    CORVANE_METHOD_NAMED("Euler", static_cast<Quaternion (*)(Vector3)>(&Quaternion::Euler)),
    CORVANE_METHOD(Internal_ToEulerRad), CORVANE_METHOD(Internal_FromEulerRad), CORVANE_METHOD(GetHashCode),
    CORVANE_METHOD(Equals), CORVANE_METHOD(ToString),
    CORVANE_METHOD_NAMED("op_Multiply", static_cast<Quaternion (*)(Quaternion, Quaternion)>(&KestrumEngine::operator*)),
    CORVANE_METHOD_NAMED("op_Multiply", static_cast<Vector3 (*)(Quaternion, Vector3)>(&KestrumEngine::operator*)),
    CORVANE_METHOD_NAMED("op_Inequality", static_cast<bool (*)(Quaternion, Quaternion)>(&KestrumEngine::operator!=)))

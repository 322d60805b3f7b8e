/*
 * Gives scripts rotation, matrix and colour-space maths by forwarding to the engine's own
 * functions. The quaternion and matrix natives read their inputs through pointers and write the
 * answer through a result pointer, while the two colour helpers take and return plain floats. None
 * of them keeps state between calls. A table pairs script names with function addresses, and
 * GetMathNatives hands that table out as one family.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <algorithm>

// The script API's Quaternion, Matrix4x4 and Mathf helpers: static natives over the engine's
// rotation and colour-space code, values passed by pointer.
namespace
{
// Shorter forward vectors have no usable direction.
constexpr float kLookRotationMinimumLength = 0.00001f;
// Quaternions shorter than this have no rotation to convert.
constexpr float kEulerMinimumLength = 0.00001f;
constexpr Vector3f kForward(0.0f, 0.0f, 1.0f);

void Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* up, Quaternionf* result)
{
    // This gives the result a defined starting value, because the zero-vector branch below logs
    // and assigns nothing.
    Quaternionf rotation = Quaternionf::Identity();
    if (!LookRotationToQuaternion(*forward, *up, rotation))
    {
        // The length matters only once the normal conversion has failed; it separates a forward
        // that is parallel to up from one too short to have a direction.
        const float length = Magnitude(*forward);
        if (length > kLookRotationMinimumLength)
        {
            // Forward parallel to up: any roll will do, so turn the z axis straight onto forward.
            Matrix3x3f turn;
            // Dividing by the length makes the target a unit vector, so (0, 0, 5) becomes (0, 0,
            // 1). The test above keeps the divisor away from zero.
            turn.SetFromToRotation(kForward, *forward / length);
            MatrixToQuaternion(turn, rotation);
        }
        else
        {
            LogString("Look rotation viewing vector is zero");
        }
    }
    *result = rotation;
}

// Limits t to 0..1 before blending, so t = 1.5 gives the same result as t = 1.
void Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* result)
{
    *result = Slerp(*a, *b, std::clamp(t, 0.0f, 1.0f));
}

void Quaternion_INTERNAL_CALL_SlerpUnclamped(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* result)
{
    *result = Slerp(*a, *b, t);
}

// The conjugate: the inverse of a unit quaternion, left unnormalised for others.
void Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* q, Quaternionf* result)
{
    *result = Conjugate(*q);
}

void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* q, Vector3f* result)
{
    const float length = Magnitude(*q);
    // Scales to unit length before the conversion: (0, 0, 0, 2) has length 2 and becomes (0, 0, 0,
    // 1). Below the minimum, identity stands in and no division takes place.
    const Quaternionf unit = length < kEulerMinimumLength ? Quaternionf::Identity() : *q / length;
    *result = QuaternionToEuler(unit, kDefaultRotationOrder);
}

// Uses the same rotation order constant as the conversion to angles; changing one alone would stop
// the two from undoing each other.
void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler, Quaternionf* result)
{
    *result = EulerToQuaternion(*euler, kDefaultRotationOrder);
}

void Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale,
                                 Matrix4x4f* result)
{
    result->SetTRS(*position, *rotation, *scale);
}

float Mathf_GammaToLinearSpace(float value)
{
    return GammaToLinearSpace(value);
}

float Mathf_LinearToGammaSpace(float value)
{
    return LinearToGammaSpace(value);
}

// The casts erase each function's signature, so the compiler cannot notice when a parameter list
// stops matching its script declaration.
const InternalCallEntry kMathNatives[] = {
    {"KestrumEngine.Quaternion::INTERNAL_CALL_LookRotation",
     reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_LookRotation)},
    {"KestrumEngine.Quaternion::INTERNAL_CALL_Slerp", reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Slerp)},
    {"KestrumEngine.Quaternion::INTERNAL_CALL_SlerpUnclamped",
     reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_SlerpUnclamped)},
    {"KestrumEngine.Quaternion::INTERNAL_CALL_Inverse",
     reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Inverse)},
    {"KestrumEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
     reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Internal_ToEulerRad)},
    {"KestrumEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
     reinterpret_cast<const void*>(&Quaternion_INTERNAL_CALL_Internal_FromEulerRad)},
    {"KestrumEngine.Matrix4x4::INTERNAL_CALL_TRS", reinterpret_cast<const void*>(&Matrix4x4_INTERNAL_CALL_TRS)},
    {"KestrumEngine.Mathf::GammaToLinearSpace", reinterpret_cast<const void*>(&Mathf_GammaToLinearSpace)},
    {"KestrumEngine.Mathf::LinearToGammaSpace", reinterpret_cast<const void*>(&Mathf_LinearToGammaSpace)},
};
}

InternalCallFamily GetMathNatives()
{
    return MakeInternalCallFamily(kMathNatives);
}

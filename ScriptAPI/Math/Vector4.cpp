/*
 * Implements the 4D vector's component access, length, hashing, comparison and text, and registers
 * the type with the script runtime. SquaredMagnitude feeds both get_magnitude and the tolerant ==
 * and != operators, so all four components weigh equally in them. Text goes through a free
 * function that is not tied to Vector4, so that another four-float type can use it.
 */
#include "ScriptAPI/Math/Vector4.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/ValueHashing.h"
#include "ScriptAPI/Math/ValueIndexing.h"
#include "ScriptAPI/Math/ValueText.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/VectorEquality.h"

#include <cmath>

namespace KestrumEngine
{
Vector4::Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}

float Vector4::get_Item(int32_t index) const
{
    switch (index)
    {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    // An index outside 0 to 3 must leave through the exception here, since no return follows.
    default: RaiseInvalidIndex();
    }
}

void Vector4::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0: x = value; break;
    case 1: y = value; break;
    case 2: z = value; break;
    case 3: w = value; break;
    default: RaiseInvalidIndex();
    }
}

float Vector4::get_magnitude() const
{
    return std::sqrt(SquaredMagnitude(*this));
}

int32_t Vector4::GetHashCode() const
{
    // Passes the four hashes in field order to CombineHashes, unlike the shifted XOR that Vector2
    // and Vector3 use.
    return CombineHashes(FloatHash(x), FloatHash(y), FloatHash(z), FloatHash(w));
}

bool Vector4::Equals(corvane::Object* other) const
{
    // Null and boxes of other classes are turned away here, before Unbox, because the cast that
    // follows assumes four floats of a Vector4.
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<Vector4>())
        return false;
    const Vector4& v = *static_cast<const Vector4*>(corvane::Unbox(other));
    return FloatEquals(x, v.x) && FloatEquals(y, v.y) && FloatEquals(z, v.z) && FloatEquals(w, v.w);
}

// Writes one decimal for each number, so (1, 0, 0.5, 2) reads "(1.0, 0.0, 0.5, 2.0)". A change to
// the pattern changes the text of each type that calls this.
corvane::String* FormatFourFloats(float x, float y, float z, float w)
{
    return FormatFloats("(%, %, %, %)", 1, {x, y, z, w});
}

corvane::String* Vector4::ToString() const
{
    return FormatFourFloats(x, y, z, w);
}

bool operator==(Vector4 a, Vector4 b)
{
    // Differences in all components add up. If each is off by 0.000004, the sum is 6.4e-11 and the
    // vectors are equal; at 0.000006 each it is 1.44e-10 and they are not.
    return WithinEqualityBound(Vector4::SquaredMagnitude(a - b));
}

bool operator!=(Vector4 a, Vector4 b)
{
    return BeyondEqualityBound(Vector4::SquaredMagnitude(a - b));
}
}

using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPublic;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

namespace
{
// The address of a constructor cannot be taken, so this function wraps the conversion for the
// op_Implicit entry.
Vector4 ImplicitFromVector2(Vector2 v)
{
    return Vector4(v);
}
}

// The 16 is the size of four floats, and must agree with the fields declared in the struct.
CORVANE_DEFINE_VALUE_TYPE(
    KestrumEngine::Vector4, 16, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Vector4",
    kClassPublic | kClassSerializable, CORVANE_FIELD(x, kFieldPublic), CORVANE_FIELD(y, kFieldPublic),
    CORVANE_FIELD(z, kFieldPublic), CORVANE_FIELD(w, kFieldPublic), CORVANE_METHOD(get_Item), CORVANE_METHOD(set_Item),
    CORVANE_METHOD(get_magnitude), CORVANE_METHOD(get_squaredMagnitude), CORVANE_METHOD(Dot),
    CORVANE_METHOD(SquaredMagnitude), CORVANE_METHOD(get_zero), CORVANE_METHOD(GetHashCode), CORVANE_METHOD(Equals),
    CORVANE_METHOD(ToString),
    CORVANE_METHOD_NAMED("op_Subtraction", static_cast<Vector4 (*)(Vector4, Vector4)>(&KestrumEngine::operator-)),
    CORVANE_METHOD_NAMED("op_Multiply", static_cast<Vector4 (*)(Vector4, float)>(&KestrumEngine::operator*)),
    CORVANE_METHOD_NAMED("op_Division", static_cast<Vector4 (*)(Vector4, float)>(&KestrumEngine::operator/)),
    CORVANE_METHOD_NAMED("op_Equality", static_cast<bool (*)(Vector4, Vector4)>(&KestrumEngine::operator==)),
    CORVANE_METHOD_NAMED("op_Inequality", static_cast<bool (*)(Vector4, Vector4)>(&KestrumEngine::operator!=)),
    CORVANE_METHOD_NAMED("op_Implicit", &ImplicitFromVector2))

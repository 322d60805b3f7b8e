/*
 * Implements the 2D vector's component access, length and angle math, hashing, comparison and
 * text, then registers the type with the script runtime. Lengths come from get_magnitude, which
 * get_normalized and Distance call, and Angle reaches it through get_normalized. Two kinds of
 * equality stand side by side: == and != compare a squared distance with a tolerance, while Equals
 * compares field by field.
 */
#include "ScriptAPI/Math/Vector2.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/ValueHashing.h"
#include "ScriptAPI/Math/ValueIndexing.h"
#include "ScriptAPI/Math/ValueText.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/VectorEquality.h"

#include <cmath>

namespace KestrumEngine
{
Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Fills z with 0, so going to Vector3 and back keeps the value, while the opposite round trip
// loses z.
Vector2::operator Vector3() const
{
    return Vector3(x, y, 0.0f);
}

void Vector2::Set(float newX, float newY)
{
    x = newX;
    y = newY;
}

float Vector2::get_Item(int32_t index) const
{
    switch (index)
    {
    case 0: return x;
    case 1: return y;
    // Nothing is returned after the switch, so this call has to leave by its exception.
    default: RaiseInvalidIndex();
    }
}

void Vector2::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0: x = value; break;
    case 1: y = value; break;
    default: RaiseInvalidIndex();
    }
}

void Vector2::Normalize()
{
    *this = get_normalized();
}

Vector2 Vector2::get_normalized() const
{
    const float length = get_magnitude();
    // The threshold keeps very short vectors from being divided by a length near zero. A NaN
    // length also fails this test and gives the zero vector.
    if (length > kNormalizeThreshold)
        return *this / length;
    return get_zero();
}

float Vector2::get_magnitude() const
{
    return std::sqrt(x * x + y * y);
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t)
{
    // Saturate limits t before it is used. With t = 0.25, going from (0, 0) to (4, 8) gives (1,
    // 2).
    t = Mathf::Saturate(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float Vector2::Angle(Vector2 from, Vector2 to)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the clamp prevents that. A zero vector normalises to zero, so its dot product is 0 and the
    // angle comes out as 90 degrees.
    const float cosine = Mathf::Clamp(Dot(from.get_normalized(), to.get_normalized()), -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::kRadiansToDegrees;
}

float Vector2::Distance(Vector2 a, Vector2 b)
{
    return (a - b).get_magnitude();
}

int32_t Vector2::GetHashCode() const
{
    // Shifting y's hash makes the order of the components count; a plain XOR would give (a, b) and
    // (b, a) the same hash.
    return FloatHash(x) ^ HashShiftLeft(FloatHash(y), 2);
}

bool Vector2::Equals(corvane::Object* other) const
{
    // The class must match before Unbox, because the cast below reads the boxed data as a Vector2.
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<Vector2>())
        return false;
    const Vector2& v = *static_cast<const Vector2*>(corvane::Unbox(other));
    return FloatEquals(x, v.x) && FloatEquals(y, v.y);
}

corvane::String* Vector2::ToString() const
{
    return FormatFloats("(%, %)", 1, {x, y});
}

bool operator==(Vector2 a, Vector2 b)
{
    // Comparing squares avoids a square root. A difference of 0.000005 in x squares to 2.5e-11 and
    // counts as equal; 0.00002 squares to 4e-10 and does not. Two values can thus be == while
    // Equals is false.
    return WithinEqualityBound(Vector2::SquaredMagnitude(a - b));
}

bool operator!=(Vector2 a, Vector2 b)
{
    return BeyondEqualityBound(Vector2::SquaredMagnitude(a - b));
}
}

using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPublic;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// A named function gives the registration below an address to take for the implicit conversion.
Vector3 ImplicitToVector3(Vector2 v)
{
    return v;
}
Vector2 ImplicitFromVector3(Vector3 v)
{
    return v;
}
}

// The 8 is the size of two floats. The casts pick one overload of each operator by its signature,
// and op_Multiply is listed twice, once for each operand order.
CORVANE_DEFINE_VALUE_TYPE(
    KestrumEngine::Vector2, 8, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Vector2",
    kClassPublic | kClassSerializable, CORVANE_FIELD(x, kFieldPublic), CORVANE_FIELD(y, kFieldPublic),
    CORVANE_METHOD(Set), CORVANE_METHOD(get_Item), CORVANE_METHOD(set_Item), CORVANE_METHOD(Normalize),
    CORVANE_METHOD(get_normalized), CORVANE_METHOD(get_magnitude), CORVANE_METHOD(get_squaredMagnitude),
    CORVANE_METHOD(Lerp), CORVANE_METHOD(Scale), CORVANE_METHOD(Dot), CORVANE_METHOD(SquaredMagnitude),
    CORVANE_METHOD(Angle), CORVANE_METHOD(Distance), CORVANE_METHOD(get_zero), CORVANE_METHOD(get_one),
    CORVANE_METHOD(get_up), CORVANE_METHOD(get_right), CORVANE_METHOD(GetHashCode), CORVANE_METHOD(Equals),
    CORVANE_METHOD(ToString),
    CORVANE_METHOD_NAMED("op_Addition", static_cast<Vector2 (*)(Vector2, Vector2)>(&KestrumEngine::operator+)),
    CORVANE_METHOD_NAMED("op_Subtraction", static_cast<Vector2 (*)(Vector2, Vector2)>(&KestrumEngine::operator-)),
    CORVANE_METHOD_NAMED("op_UnaryNegation", static_cast<Vector2 (*)(Vector2)>(&KestrumEngine::operator-)),
    CORVANE_METHOD_NAMED("op_Multiply", static_cast<Vector2 (*)(Vector2, float)>(&KestrumEngine::operator*)),
    CORVANE_METHOD_NAMED("op_Multiply", static_cast<Vector2 (*)(float, Vector2)>(&KestrumEngine::operator*)),
    CORVANE_METHOD_NAMED("op_Division", static_cast<Vector2 (*)(Vector2, float)>(&KestrumEngine::operator/)),
    CORVANE_METHOD_NAMED("op_Equality", static_cast<bool (*)(Vector2, Vector2)>(&KestrumEngine::operator==)),
    CORVANE_METHOD_NAMED("op_Inequality", static_cast<bool (*)(Vector2, Vector2)>(&KestrumEngine::operator!=)),
    CORVANE_METHOD_NAMED("op_Implicit", &ImplicitToVector3), CORVANE_METHOD_NAMED("op_Implicit", &ImplicitFromVector3))

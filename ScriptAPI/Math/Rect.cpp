/*
 * Implements a rectangle kept as a corner and a size, and registers it with the script runtime.
 * The maximum edges are not stored but computed from corner plus size on each request, so code
 * that changes the corner has to read them first. Containment and overlap tests take the edges as
 * they stand, and inverted rectangles are turned around only where asked for. Two equality rules
 * exist side by side: the operators use plain float comparison, while Equals lets NaN match NaN.
 */
#include "ScriptAPI/Math/Rect.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/ValueHashing.h"
#include "ScriptAPI/Math/ValueText.h"

namespace KestrumEngine
{
Rect Rect::FromEdges(float xmin, float ymin, float xmax, float ymax)
{
    // Edges given in reverse are kept as a negative size: xmin 5 and xmax 3 give width -2.
    return Rect(xmin, ymin, xmax - xmin, ymax - ymin);
}

void Rect::set_xMin(float value)
{
    // Read before x changes, because get_xMax adds x and width. With x = 1 and width = 4, setting
    // 3 keeps the edge at 5 and leaves width 2.
    const float xMax = get_xMax();
    x = value;
    width = xMax - value;
}

void Rect::set_yMin(float value)
{
    // As in set_xMin, the old edge has to be saved before y moves.
    const float yMax = get_yMax();
    y = value;
    height = yMax - value;
}

bool Rect::Contains(Vector2 point) const
{
    // Half-open ranges let two rectangles sharing an edge claim a point on it only once. A
    // negative width or height contains nothing: x = 5 with width -2 would need a value at least 5
    // and below 3.
    return point.x >= x && point.x < get_xMax() && point.y >= y && point.y < get_yMax();
}

bool Rect::Overlaps(Rect other) const
{
    return other.get_xMax() > x && other.x < get_xMax() && other.get_yMax() > y && other.y < get_yMax();
}

bool Rect::Overlaps(Rect other, bool allowInverse) const
{
    // Both are copies, so turning them around leaves the caller's rectangles unchanged.
    if (allowInverse)
        return NormalizeEdges(*this).Overlaps(NormalizeEdges(other));
    return Overlaps(other);
}

Rect Rect::NormalizeEdges(Rect rect)
{
    if (rect.x > rect.get_xMax())
    {
        // The edge is saved because changing width or x would move it, and width is set while x
        // still holds its old value. With x = 5 and width = -2, xMax is 3, width becomes 2 and x
        // becomes 3.
        const float xMax = rect.get_xMax();
        rect.width = rect.x - xMax;
        rect.x = xMax;
    }
    if (rect.y > rect.get_yMax())
    {
        const float yMax = rect.get_yMax();
        rect.height = rect.y - yMax;
        rect.y = yMax;
    }
    return rect;
}

Vector2 Rect::PointAtFraction(Rect rect, Vector2 fraction)
{
    // Each axis is interpolated on its own: fraction 0.5 with x = 2 and width = 4 gives 4.
    return {Mathf::Lerp(rect.x, rect.get_xMax(), fraction.x), Mathf::Lerp(rect.y, rect.get_yMax(), fraction.y)};
}

Vector2 Rect::FractionOfPoint(Rect rect, Vector2 point)
{
    // The reverse of PointAtFraction: x = 4 in that same rectangle gives 0.5.
    return {Mathf::InverseLerp(rect.x, rect.get_xMax(), point.x), Mathf::InverseLerp(rect.y, rect.get_yMax(), point.y)};
}

int32_t Rect::GetHashCode() const
{
    // Width comes before y here, unlike the field order; rearranging the arguments would change
    // the hash codes.
    return CombineHashes(FloatHash(x), FloatHash(width), FloatHash(y), FloatHash(height));
}

bool Rect::Equals(corvane::Object* other) const
{
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<Rect>())
        return false;
    const Rect& r = *static_cast<const Rect*>(corvane::Unbox(other));
    return FloatEquals(x, r.x) && FloatEquals(y, r.y) && FloatEquals(width, r.width) && FloatEquals(height, r.height);
}

corvane::String* Rect::ToString() const
{
    return FormatFloats("(x:%, y:%, width:%, height:%)", 2, {x, y, width, height});
}

bool operator==(Rect a, Rect b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool operator!=(Rect a, Rect b)
{
    // Mirrors operator== field by field, so it is its exact negation even with NaN, where it
    // yields true.
    return a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height;
}
}

using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPublic;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// A plain function with one signature to register, so no cast is needed to pick among the operator
// overloads.
bool RectsEqual(Rect a, Rect b)
{
    return a == b;
}
bool RectsDiffer(Rect a, Rect b)
{
    return a != b;
}
}

// The casts separate the Vector2 and Vector3 forms of Contains and the two forms of Overlaps.
CORVANE_DEFINE_VALUE_TYPE(
    KestrumEngine::Rect, 16, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Rect",
    kClassPublic | kClassSerializable, CORVANE_FIELD(x, kFieldPublic), CORVANE_FIELD(y, kFieldPublic),
    CORVANE_FIELD(width, kFieldPublic), CORVANE_FIELD(height, kFieldPublic), CORVANE_METHOD(FromEdges),
    CORVANE_METHOD(Set), CORVANE_METHOD(get_x), CORVANE_METHOD(get_y), CORVANE_METHOD(get_width),
    CORVANE_METHOD(get_height), CORVANE_METHOD(get_xMin), CORVANE_METHOD(get_yMin), CORVANE_METHOD(get_xMax),
    CORVANE_METHOD(get_yMax), CORVANE_METHOD(set_x), CORVANE_METHOD(set_y), CORVANE_METHOD(set_width),
    CORVANE_METHOD(set_height), CORVANE_METHOD(set_xMin), CORVANE_METHOD(set_yMin), CORVANE_METHOD(set_xMax),
    CORVANE_METHOD(set_yMax), CORVANE_METHOD(get_position), CORVANE_METHOD(get_size), CORVANE_METHOD(get_min),
    CORVANE_METHOD(get_max), CORVANE_METHOD(get_center),
    CORVANE_METHOD_NAMED("Contains", static_cast<bool (Rect::*)(Vector2) const>(&Rect::Contains)),
    CORVANE_METHOD_NAMED("Contains", static_cast<bool (Rect::*)(Vector3) const>(&Rect::Contains)),
    CORVANE_METHOD_NAMED("Overlaps", static_cast<bool (Rect::*)(Rect) const>(&Rect::Overlaps)),
    CORVANE_METHOD_NAMED("Overlaps", static_cast<bool (Rect::*)(Rect, bool) const>(&Rect::Overlaps)),
    CORVANE_METHOD(NormalizeEdges), CORVANE_METHOD(PointAtFraction), CORVANE_METHOD(FractionOfPoint),
    CORVANE_METHOD(GetHashCode), CORVANE_METHOD(Equals), CORVANE_METHOD(ToString),
    CORVANE_METHOD_NAMED("op_Equality", &RectsEqual), CORVANE_METHOD_NAMED("op_Inequality", &RectsDiffer))

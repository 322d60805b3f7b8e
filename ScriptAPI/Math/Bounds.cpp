/*
 * Implements an axis-aligned box and a ray for script code and registers both as value types. The
 * box stores its centre and extents, and its corners are computed on demand. Growing it goes
 * through SetCorners, which turns two corners back into the stored pair. Equals and GetHashCode
 * work on the stored floats, while the == operator uses Vector3's tolerant comparison, so the two
 * kinds of equality can disagree.
 */
#include "ScriptAPI/Math/Bounds.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/ValueHashing.h"

#include <string>

namespace KestrumEngine
{
namespace
{
// "A, B" from the two vectors' own texts, between the given labels.
corvane::String* JoinVectorTexts(const char* first, Vector3 a, const char* second, Vector3 b)
{
    // The labels carry their own spacing and comma, as nothing is inserted between the parts here.
    const std::string text = std::string(first) + a.ToString()->ToUtf8() + second + b.ToString()->ToUtf8();
    return corvane::String::New(text.c_str(), text.size());
}

Bounds* UnboxedBounds(corvane::Object* other)
{
    // The class must be exactly Bounds before the cast below, since Unbox gives an untyped
    // pointer.
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<Bounds>())
        return nullptr;
    return static_cast<Bounds*>(corvane::Unbox(other));
}
}

void Bounds::SetCorners(Vector3 min, Vector3 max)
{
    // The centre is derived from the new extents, so this order matters. Corners (0,0,0) and
    // (4,2,2) give extents (2,1,1) and centre (2,1,1). Nothing sorts the corners: a min above max
    // leaves a negative extent.
    m_Extents = (max - min) * 0.5f;
    m_Center = min + m_Extents;
}

void Bounds::GrowToInclude(Vector3 point)
{
    // Both corners are read from the old box before SetCorners writes. Centre 0 with extents 1,
    // grown to (3,0,0), gets x from -1 to 3: centre x 1, extent x 2.
    SetCorners(Vector3::Min(get_min(), point), Vector3::Max(get_max(), point));
}

void Bounds::GrowToInclude(Bounds box)
{
    // Two opposite corners hold the lowest and highest value on each axis, so the other six need
    // no test. The box is a copy, so growing a box by itself is fine.
    GrowToInclude(box.m_Center - box.m_Extents);
    GrowToInclude(box.m_Center + box.m_Extents);
}

bool Bounds::Intersects(Bounds box) const
{
    const Vector3 min = get_min();
    const Vector3 max = get_max();
    const Vector3 otherMin = box.get_min();
    const Vector3 otherMax = box.get_max();
    // The boxes meet only if their ranges overlap on x, y and z alike; a gap on one axis is enough
    // for false.
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
}

int32_t Bounds::GetHashCode() const
{
    // Without the shift, a box whose centre equals its extents would xor to 0, and swapping the
    // two would give the same hash.
    return m_Center.GetHashCode() ^ HashShiftLeft(m_Extents.GetHashCode(), 2);
}

bool Bounds::Equals(corvane::Object* other) const
{
    const Bounds* box = UnboxedBounds(other);
    if (box == nullptr)
        return false;
    const Vector3& c = box->m_Center;
    const Vector3& e = box->m_Extents;
    return FloatEquals(m_Center.x, c.x) && FloatEquals(m_Center.y, c.y) && FloatEquals(m_Center.z, c.z) &&
           FloatEquals(m_Extents.x, e.x) && FloatEquals(m_Extents.y, e.y) && FloatEquals(m_Extents.z, e.z);
}

corvane::String* Bounds::ToString() const
{
    return JoinVectorTexts("Center: ", m_Center, ", Extents: ", m_Extents);
}

bool operator==(Bounds a, Bounds b)
{
    return a.m_Center == b.m_Center && a.m_Extents == b.m_Extents;
}

bool operator!=(Bounds a, Bounds b)
{
    return !(a == b);
}

corvane::String* Ray::ToString() const
{
    return JoinVectorTexts("Origin: ", m_Origin, ", Dir: ", m_Direction);
}
}

using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPrivate;
using KestrumEngine::Bounds;
using KestrumEngine::Ray;
using KestrumEngine::Vector3;

namespace
{
// Gives the overloaded operator a plain function with one address for the registration below.
bool BoundsEqual(Bounds a, Bounds b)
{
    return a == b;
}
bool BoundsDiffer(Bounds a, Bounds b)
{
    return a != b;
}
}

// The casts choose between the two GrowToInclude overloads, whose address would otherwise be
// ambiguous.
CORVANE_DEFINE_VALUE_TYPE(
    KestrumEngine::Bounds, 24, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Bounds",
    kClassPublic | kClassSerializable, CORVANE_FIELD(m_Center, kFieldPrivate), CORVANE_FIELD(m_Extents, kFieldPrivate),
    CORVANE_METHOD(get_center), CORVANE_METHOD(set_center), CORVANE_METHOD(get_extents), CORVANE_METHOD(set_extents),
    CORVANE_METHOD(get_size), CORVANE_METHOD(set_size), CORVANE_METHOD(get_min), CORVANE_METHOD(get_max),
    CORVANE_METHOD(set_min), CORVANE_METHOD(set_max), CORVANE_METHOD(SetCorners),
    CORVANE_METHOD_NAMED("GrowToInclude", static_cast<void (Bounds::*)(Vector3)>(&Bounds::GrowToInclude)),
    CORVANE_METHOD_NAMED("GrowToInclude", static_cast<void (Bounds::*)(Bounds)>(&Bounds::GrowToInclude)),
    CORVANE_METHOD(Intersects), CORVANE_METHOD(GetHashCode), CORVANE_METHOD(Equals), CORVANE_METHOD(ToString),
    CORVANE_METHOD_NAMED("op_Equality", &BoundsEqual), CORVANE_METHOD_NAMED("op_Inequality", &BoundsDiffer))
CORVANE_DEFINE_VALUE_TYPE(KestrumEngine::Ray, 24, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Ray",
                          kClassPublic, CORVANE_FIELD(m_Origin, kFieldPrivate),
                          CORVANE_FIELD(m_Direction, kFieldPrivate), CORVANE_METHOD(get_origin),
                          CORVANE_METHOD(get_direction), CORVANE_METHOD(PointAt), CORVANE_METHOD(ToString))

/*
 * Evaluates a path of Bezier segments by fraction of its length, and edits and draws that path.
 * Edits replace the point array and mark the path dirty, and get_Length measures again only when
 * that mark is set. GetPointAt turns a fraction into a segment and a parameter within it, then
 * GetPoint chooses the cubic, quadratic or straight formula from the handles of the two ends.
 * Lengths are sums of straight chords between samples, so they are approximations that depend on
 * the sample count.
 */
#include "Game/Views/Presentation/BezierPath.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/BezierPathPoint.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Gizmos.h"

#include <algorithm>
#include <cmath>

using KestrumEngine::Vector3;

namespace
{
constexpr char kDegeneratePathMessage[] = "Bezier path: a position needs at least two points and a length; "
                                          "answering the first point";

// NaN fails both comparisons and passes through unchanged.
float Clamp01(float t)
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// A path whose array was never made counts as empty. PointAt checks neither the array nor the
// index, so its callers take their bounds from here first.
int32_t CountOf(corvane::Array<BezierPathPoint*>* points)
{
    return points != nullptr ? points->get_Length() : 0;
}
}

BezierPathPoint* BezierPath::get_Item(int32_t index)
{
    // The array's own index check raises for an index outside the points.
    return corvane::Required(points)[static_cast<size_t>(index)];
}

int32_t BezierPath::get_PointCount()
{
    return CountOf(points);
}

void BezierPath::set_Closed(bool value)
{
    // Writing the same value keeps the cached length valid.
    if (value == closed)
        return;
    closed = value;
    SetDirty();
}

float BezierPath::get_Length()
{
    // A change that does not set the dirty mark is not noticed, so code that writes the points or
    // the resolution directly must call SetDirty as well.
    if (!dirty)
        return length;
    length = 0.0f;
    const int32_t count = CountOf(points);
    for (int32_t i = 0; i + 1 < count; ++i)
        length += ApproximateLength(PointAt(i), PointAt(i + 1), resolution);
    // The closing segment runs from the last point back to the first and counts towards the length
    // like the others.
    if (closed && count > 0)
        length += ApproximateLength(PointAt(count - 1), PointAt(0), resolution);
    dirty = false;
    return length;
}

void BezierPath::AddPoint(BezierPathPoint* point)
{
    const int32_t count = CountOf(points);
    // The array has a fixed size, so each added point copies the rest into a new one. Arrays
    // obtained earlier keep their old contents. Duplicates are not filtered out.
    auto* grown = corvane::Array<BezierPathPoint*>::New(count + 1);
    for (int32_t i = 0; i < count; ++i)
        grown->UncheckedAt(i) = PointAt(i);
    grown->UncheckedAt(count) = point;
    points = grown;
    SetDirty();
}

void BezierPath::RemovePoint(BezierPathPoint* point)
{
    const int32_t index = IndexOf(point);
    // An unknown point leaves both the array and the cached length as they were. This also ensures
    // that at least one element exists, so count - 1 below cannot be negative.
    if (index < 0)
        return;
    const int32_t count = CountOf(points);
    auto* shrunk = corvane::Array<BezierPathPoint*>::New(count - 1);
    // Only the one index is skipped, so a point that was added twice remains once. The second
    // counter closes the gap: removing index 1 of three moves index 2 to 1.
    for (int32_t i = 0, j = 0; i < count; ++i)
        if (i != index)
            shrunk->UncheckedAt(j++) = PointAt(i);
    points = shrunk;
    SetDirty();
}

BezierPathPoint* BezierPath::AddPointAt(Vector3 position)
{
    // Numbered by the count at the time of the call, so the first point of an empty path is "Path
    // Point 0". After a removal a number can occur again; the names are not unique keys.
    corvane::String* name =
        corvane::String::Concat(corvane::String::New(kPointNamePrefix), System::Int32::ToString(get_PointCount()));
    KestrumEngine::GameObject* holder = KestrumEngine::GameObject::New(name);
    holder->get_transform()->set_parent(get_transform());
    // Set after the parent, so the given position holds in world space whatever the path's own
    // transform is.
    holder->get_transform()->set_position(position);
    auto* point = holder->AddComponent<BezierPathPoint>();
    point->set_Path(this);
    return point;
}

// Returns a copy, so callers may reorder or overwrite the result without affecting the path. The
// points in it are the same objects.
corvane::Array<BezierPathPoint*>* BezierPath::GetAnchorPoints()
{
    const int32_t count = CountOf(points);
    auto* copy = corvane::Array<BezierPathPoint*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        copy->UncheckedAt(i) = PointAt(i);
    return copy;
}

int32_t BezierPath::IndexOf(BezierPathPoint* point)
{
    const int32_t count = CountOf(points);
    for (int32_t i = 0; i < count; ++i)
        if (PointAt(i) == point)
            return i;
    return -1;
}

Vector3 BezierPath::DegenerateAnswer(int32_t count)
{
    // The flag is not reset here, so a path asked for its position every frame logs one line, not
    // one per frame.
    if (!degenerateReported)
    {
        degenerateReported = true;
        KestrumEngine::Debug::LogError(corvane::String::New(kDegeneratePathMessage), this);
    }
    return count > 0 ? PointAt(0)->get_Position() : Vector3::get_zero();
}

Vector3 BezierPath::GetPointAt(float fraction)
{
    const int32_t count = CountOf(points);
    // Checked before the fraction, so a path with a single point reports itself even for fractions
    // 0 and 1.
    if (count < 2)
        return DegenerateAnswer(count);
    if (fraction <= 0.0f)
        return PointAt(0)->get_Position();
    if (fraction >= 1.0f)
        return closed ? PointAt(0)->get_Position() : PointAt(count - 1)->get_Position();
    const float total = get_Length();
    // Also catches a NaN length. Fractions at or beyond the ends were answered above without
    // needing the length, so a path of no length is reported only for those in between.
    if (!(total > 0.0f))
        return DegenerateAnswer(count);
    // The closing segment takes its own share, so a closed path is walked round to its start.
    const int32_t segments = closed ? count : count - 1;
    // Sum holds the share of the length already passed. On an open path with straight segments of
    // 2 and 6, the shares are 0.25 and 0.75; fraction 0.5 passes the first and lands in the second
    // at (0.5 - 0.25) / 0.75, a third of the way along.
    float sum = 0.0f;
    for (int32_t i = 0; i < segments; ++i)
    {
        BezierPathPoint* a = PointAt(i);
        // The remainder wraps the last index to 0, which happens only for the closing segment of a
        // closed path.
        BezierPathPoint* b = PointAt((i + 1) % count);
        const float share = ApproximateLength(a, b, kFractionSamples) / total;
        // A segment of no length cannot be chosen, since the fraction is already at least sum
        // here; the division by share therefore never meets zero. The parameter is a proportion of
        // the curve's own parameter, so on a curved segment equal steps of the fraction need not
        // cover equal distances.
        if (fraction < sum + share)
            return GetPoint(a, b, (fraction - sum) / share);
        sum += share;
    }
    // The shares are measured with fewer samples than the total, so they may sum below 1: what
    // lies past them is the end of the last segment.
    return closed ? PointAt(0)->get_Position() : PointAt(count - 1)->get_Position();
}

void BezierPath::OnDrawGizmos()
{
    KestrumEngine::Gizmos::set_color(gizmoColor);
    const int32_t count = CountOf(points);
    if (count < 2)
        return;
    for (int32_t i = 0; i + 1 < count; ++i)
        DrawSegmentGizmo(PointAt(i), PointAt(i + 1), resolution);
    if (closed)
        DrawSegmentGizmo(PointAt(count - 1), PointAt(0), resolution);
}

Vector3 BezierPath::GetPoint(BezierPathPoint* a, BezierPathPoint* b, float t)
{
    const Vector3 p0 = a->get_Position();
    const Vector3 p3 = b->get_Position();
    // Only the handles facing into the segment matter: the second of its start and the first of
    // its end. The other two belong to the neighbouring segments.
    const bool outgoing = a->HasHandle2();
    const bool incoming = b->HasHandle1();
    if (outgoing && incoming)
        return GetCubicPoint(p0, a->get_GlobalHandle2(), b->get_GlobalHandle1(), p3, t);
    if (outgoing)
        return GetQuadraticPoint(p0, a->get_GlobalHandle2(), p3, t);
    if (incoming)
        return GetQuadraticPoint(p0, b->get_GlobalHandle1(), p3, t);
    return GetLinearPoint(p0, p3, t);
}

Vector3 BezierPath::GetCubicPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
{
    t = Clamp01(t);
    const float u = 1.0f - t;
    // The four weights add up to 1. At t 0.5 they are 0.125, 0.375, 0.375 and 0.125, so the curve
    // is drawn towards the handles p1 and p2 but meets only p0 and p3 at its ends.
    return std::pow(u, 3.0f) * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + std::pow(t, 3.0f) * p3;
}

Vector3 BezierPath::GetQuadraticPoint(Vector3 p0, Vector3 p1, Vector3 p2, float t)
{
    t = Clamp01(t);
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

Vector3 BezierPath::GetLinearPoint(Vector3 p0, Vector3 p1, float t)
{
    // A parameter outside 0..1 runs on past the ends along the same line.
    return p0 + (p1 - p0) * t;
}

Vector3 BezierPath::GetBernsteinPoint(float t, corvane::Array<Vector3>* controls)
{
    const int32_t count = controls != nullptr ? controls->get_Length() : 0;
    Vector3 sum = Vector3::get_zero();
    if (count == 0)
        return sum;
    t = Clamp01(t);
    const float u = 1.0f - t;
    // The degree is one less than the number of controls. Three controls at t 0.5 get the weights
    // 0.25, 0.5 and 0.25, as in GetQuadraticPoint.
    const int32_t n = count - 1;
    for (int32_t j = 0; j <= n; ++j)
    {
        // At t 0 the first control relies on pow(0, 0) being 1, and at t 1 the last one does, so
        // the curve starts and ends exactly on its outer controls.
        const float weight = static_cast<float>(BinomialCoefficient(j, n)) * std::pow(t, static_cast<float>(j)) *
                             std::pow(u, static_cast<float>(n - j));
        sum = sum + weight * controls->UncheckedAt(j);
    }
    return sum;
}

float BezierPath::ApproximateLength(BezierPathPoint* a, BezierPathPoint* b, int32_t resolution)
{
    // One sample (or none) is the start itself.
    if (resolution < 1)
        return 0.0f;
    Vector3 previous = a->get_Position();
    float total = 0.0f;
    // The pass for 0 measures from the start to itself and adds nothing; the others add one chord
    // each. Chords cut across bends, so more samples bring a curved segment closer to its true
    // length, while a straight one needs only one.
    for (int32_t i = 0; i <= resolution; ++i)
    {
        const Vector3 next = GetPoint(a, b, static_cast<float>(i) / static_cast<float>(resolution));
        total += Vector3::Distance(previous, next);
        previous = next;
    }
    return total;
}

void BezierPath::DrawSegmentGizmo(BezierPathPoint* a, BezierPathPoint* b, int32_t steps)
{
    if (steps < 1)
        return;
    Vector3 from = a->get_Position();
    // Starts at 1 because the start point is already held in from; each line begins where the
    // previous one ended.
    for (int32_t i = 1; i <= steps; ++i)
    {
        const Vector3 to = GetPoint(a, b, static_cast<float>(i) / static_cast<float>(steps));
        KestrumEngine::Gizmos::DrawLine(from, to);
        from = to;
    }
}

int64_t BezierPath::BinomialCoefficient(int32_t k, int32_t n)
{
    if (k < 0 || k > n)
        return 0;
    // The coefficient is the same for k and n - k, so the shorter product is used. For k 3 and n 5
    // that is 2 steps: 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
    const int32_t smaller = std::min(k, n - k);
    // result * (n - smaller + i) is divisible by i at every step: it is (n - smaller + i) over i
    // times i, so each intermediate is itself a binomial coefficient.
    unsigned __int128 result = 1;
    for (int32_t i = 1; i <= smaller; ++i)
        result = result * static_cast<unsigned __int128>(n - smaller + i) / static_cast<unsigned __int128>(i);
    return static_cast<int64_t>(static_cast<uint64_t>(result));
}

int64_t BezierPath::Factorial(int32_t n)
{
    // Unsigned, because overflow then wraps by definition, whereas signed overflow would be
    // undefined in C++.
    uint64_t product = 1;
    for (int32_t i = 2; i <= n; ++i)
        product *= static_cast<uint64_t>(i);
    return static_cast<int64_t>(product);
}

// The length and the dirty mark are public fields, but Awake marks the path dirty, so a length
// that came in with the object is measured again before it is used.
CORVANE_DEFINE_CLASS(BezierPath, GameAssembly, "", "BezierPath", corvane::kClassPublic,
                     CORVANE_FIELD(resolution, corvane::kFieldPublic), CORVANE_FIELD(gizmoColor, corvane::kFieldPublic),
                     CORVANE_FIELD(closed, corvane::kFieldPublic), CORVANE_FIELD(length, corvane::kFieldPublic),
                     CORVANE_FIELD(points, corvane::kFieldPublic), CORVANE_FIELD(dirty, corvane::kFieldPublic),
                     CORVANE_FIELD(degenerateReported, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(get_Item), CORVANE_METHOD(get_PointCount),
                     CORVANE_METHOD(get_Closed), CORVANE_METHOD(set_Closed), CORVANE_METHOD(get_Dirty),
                     CORVANE_METHOD(set_Dirty), CORVANE_METHOD(SetDirty), CORVANE_METHOD(get_Length),
                     CORVANE_METHOD(AddPoint), CORVANE_METHOD(RemovePoint), CORVANE_METHOD(AddPointAt),
                     CORVANE_METHOD(GetAnchorPoints), CORVANE_METHOD(IndexOf), CORVANE_METHOD(GetPointAt),
                     CORVANE_METHOD(OnDrawGizmos))

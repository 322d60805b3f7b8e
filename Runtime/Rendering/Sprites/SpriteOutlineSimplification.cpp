/*
 * Reduces a prepared outline to fewer points by one of two routes that SimplifyOutline picks. One
 * removes vertices singly, cheapest first by the area the mesh gains, and moves the neighbours of
 * a bulging vertex outward; the other starts from two distant points and adds far points chord by
 * chord. Both begin from savedPoints, and detail is the fraction of points to give up. Removal has
 * a fixed order: normals and signs, then costs, then one removal, which lists the vertices to
 * refresh for the next round.
 */
#include "Runtime/Rendering/Sprites/SpriteOutlineSimplification.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr float kDegenerateLength = 1e-5f;
constexpr float kCollinearDistance = 1e-4f;
constexpr int32_t kCloseUlps = 10;
// Removal looks at two vertices on either side, and five is the smallest count at which these are
// all distinct. Vertex removal therefore leaves at least four points.
constexpr size_t kMinRemovablePoints = 5;

struct Vec2
{
    float x, y;
};

Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}

// Positive when v lies counter-clockwise of u. The size is twice the area of the triangle they
// span, which is the unit of the removal costs.
float Cross(Vec2 u, Vec2 v)
{
    return u.x * v.y - u.y * v.x;
}

Vec2 PositionOf(const OutlinePoint& point)
{
    return {point.x, point.y};
}

size_t Wrap(int64_t index, size_t count)
{
    const int64_t n = int64_t(count);
    // The remainder keeps the sign of the index, so n is added back: index -1 of 5 gives 4. The
    // count must not be zero.
    return size_t(((index % n) + n) % n);
}

// The float's bits as an integer that orders like the float (-0 and +0 both 0).
int64_t OrderedBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // The bits of negative floats grow with their magnitude, so the magnitude is negated to
    // restore the order. The 64-bit result keeps the difference of two such values from
    // overflowing.
    return bits < 0 ? -int64_t(bits & 0x7FFFFFFF) : int64_t(bits);
}

bool WithinUlps(float a, float b, int32_t ulps)
{
    // Floats lie so densely around zero that ten steps from 0 admit little more than 0 itself;
    // near 1 they cover about a millionth.
    return std::llabs(OrderedBits(a) - OrderedBits(b)) <= ulps;
}

float DistanceToSegment(Vec2 point, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    // Clamping makes a point beyond an end measure to that end. If both ends coincide, t stays 0
    // and the distance to a is returned without a division by zero.
    if (lengthSquared > 0.0f)
        t = std::clamp(((point.x - a.x) * ab.x + (point.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f);
    const float dx = point.x - (a.x + ab.x * t);
    const float dy = point.y - (a.y + ab.y * t);
    return std::sqrt(dx * dx + dy * dy);
}

// Twice the area that removing the vertex adds: the triangle of it and its neighbours.
void ComputeConcaveRemovalCost(SpriteOutline& outline, size_t index)
{
    const std::vector<OutlinePoint>& points = outline.points;
    const size_t n = points.size();
    if (n < 3)
        return;
    const Vec2 previous = PositionOf(points[Wrap(int64_t(index) - 1, n)]);
    const Vec2 current = PositionOf(points[index]);
    const Vec2 next = PositionOf(points[Wrap(int64_t(index) + 1, n)]);
    // Previous (0, 0), vertex (1, 1) and next (2, 0) give 2, twice the area of the notch that gets
    // filled. A negative value means the vertex bulges out, and it is barred.
    const float h = Cross(next - previous, current - previous);
    OutlinePoint& point = outline.points[index];
    point.cost = h >= 0.0f ? h : -1.0f;
    point.offset = 0.0f;
}

// The vertex goes by pushing both neighbours along their normals by the same distance, so that the
// edge between them passes through it; the cost is twice the area that adds.
void ComputeConvexRemovalCost(SpriteOutline& outline, size_t index)
{
    std::vector<OutlinePoint>& points = outline.points;
    const size_t n = points.size();
    if (n < kMinRemovablePoints)
        return;
    OutlinePoint& point = points[index];
    const OutlinePoint& previous = points[Wrap(int64_t(index) - 1, n)];
    const OutlinePoint& next = points[Wrap(int64_t(index) + 1, n)];
    const Vec2 pp = PositionOf(points[Wrap(int64_t(index) - 2, n)]);
    const Vec2 nn = PositionOf(points[Wrap(int64_t(index) + 2, n)]);
    const Vec2 P = PositionOf(previous), C = PositionOf(point), N = PositionOf(next);
    const Vec2 np{previous.normalX, previous.normalY};
    const Vec2 nn2{next.normalX, next.normalY};
    const auto refuse = [&point] {
        point.cost = -1.0f;
        point.offset = 0.0f;
    };
    // This is the cosine of the angle between the neighbours' normals. Right angles and wider are
    // refused, and so are parallel normals. In a square the neighbours of a corner have opposite
    // normals, so d is -1.
    const float d = np.x * nn2.x + np.y * nn2.y;
    if (d < 0.0f || WithinUlps(d, 0.0f, kCloseUlps) || WithinUlps(d, 1.0f, kCloseUlps))
        return refuse();
    // J solves F * J * J - G * J + H = 0, the condition that the vertex lies on the line through
    // both moved neighbours.
    const float F = np.y * nn2.x - nn2.y * np.x;
    const float H = (P.x - N.x) * (C.y - P.y) - (P.y - N.y) * (C.x - P.x);
    const float G =
        (np.y * (P.x - N.x) - (P.y - N.y) * np.x) + ((nn2.x - np.x) * (C.y - P.y) - (nn2.y - np.y) * (C.x - P.x));
    float J = 0.0f;
    if (std::fabs(F) < kDegenerateLength)
    {
        // With F near zero the equation is linear and J is H / G; if G vanishes as well there is
        // nothing to solve.
        if (std::fabs(G) <= kDegenerateLength)
            return refuse();
        J = H / G;
        if (!(J > -1.0f))
            J = -1.0f;
    }
    else
    {
        const float disc = G * G - 4.0f * F * H;
        if (disc < 0.0f)
            return refuse();
        const float root = std::sqrt(disc);
        const float r1 = (0.5f / F) * (G + root);
        const float r2 = (0.5f / F) * (G - root);
        // Of two positive roots the smaller is the shorter push. Otherwise the larger is taken,
        // which finds a lone positive root.
        J = r1 > 0.0f && r2 > 0.0f ? std::min(r1, r2) : std::max(r1, r2);
    }
    // Written as a negated test so that NaN is refused too. A J of about zero is accepted: the
    // vertex already lies on the line through its neighbours.
    if (!(J > 0.0f) && !WithinUlps(J, 0.0f, kCloseUlps))
        return refuse();
    const Vec2 P2{P.x + J * np.x, P.y + J * np.y};
    const Vec2 N2{N.x + J * nn2.x, N.y + J * nn2.y};
    // Adds up the four triangles between the old border and the new one, two on each side of the
    // vertex. Being twice an area, the sum compares directly with the costs of concave vertices.
    float cost = Cross(C - P2, P - P2) + Cross(P2 - pp, P - pp);
    cost += Cross(N2 - C, N - C);
    cost += Cross(nn - N2, N - N2);
    point.cost = cost;
    point.offset = J;
}

// Whether the segment meets an edge of the outline other than those sharing one of its ends.
bool SegmentCrossesOutline(const std::vector<OutlinePoint>& points, Vec2 a, Vec2 b)
{
    const size_t n = points.size();
    const auto same = [](Vec2 u, Vec2 v) { return u.x == v.x && u.y == v.y; };
    for (size_t i = 1; i <= n; ++i)
    {
        const Vec2 e0 = PositionOf(points[i - 1]);
        const Vec2 e1 = PositionOf(points[i % n]);
        // Edges that share an end with the segment touch it there by nature, so they would count
        // as crossings. Ends are matched by position, not by index.
        if (same(e0, a) || same(e1, b) || same(e0, b) || same(e1, a))
            continue;
        const float den = (e1.y - e0.y) * (b.x - a.x) - (e1.x - e0.x) * (b.y - a.y);
        if (std::fabs(den) < kDegenerateLength)
            continue;
        const double u =
            (double(e1.x - e0.x) * double(a.y - e0.y) - double(e1.y - e0.y) * double(a.x - e0.x)) / double(den);
        const double v =
            (double(a.y - e0.y) * double(b.x - a.x) - double(a.x - e0.x) * double(b.y - a.y)) / double(den);
        // u runs along the segment and v along the edge. The limits are included, so merely
        // touching an edge counts as meeting it.
        if (u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0)
            return true;
    }
    return false;
}

int64_t FindCheapestVertex(const std::vector<OutlinePoint>& points)
{
    int64_t cheapest = -1;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (points[i].cost < 0.0f)
            continue;
        // The inherited cost makes a vertex dearer once its neighbours have gone, which spreads
        // the removals around the outline. Ties go to the lower index.
        const float total = points[i].cost + points[i].accumulatedCost;
        if (cheapest < 0 || total < best)
        {
            cheapest = int64_t(i);
            best = total;
        }
    }
    return cheapest;
}

bool RemoveCheapestVertex(SpriteOutline& outline)
{
    std::vector<OutlinePoint>& points = outline.points;
    const size_t n = points.size();
    if (n < kMinRemovablePoints)
        return false;
    // A candidate whose new edges would meet the outline is barred with cost -1 and the next
    // cheapest is tried. The bar lasts until that vertex is listed for recomputing.
    for (size_t attempt = 0; attempt < n; ++attempt)
    {
        const int64_t found = FindCheapestVertex(points);
        if (found < 0)
            return false;
        const size_t c = size_t(found);
        const size_t p = Wrap(found - 1, n), nx = Wrap(found + 1, n);
        OutlinePoint& current = points[c];
        if (current.sign == -1)
        {
            const size_t pp = Wrap(found - 2, n), nnx = Wrap(found + 2, n);
            const float J = current.offset;
            const Vec2 movedPrevious{points[p].x + J * points[p].normalX, points[p].y + J * points[p].normalY};
            const Vec2 movedNext{points[nx].x + J * points[nx].normalX, points[nx].y + J * points[nx].normalY};
            // Moving both neighbours changes three edges. All are tested before any position is
            // written, so a refused candidate leaves the outline's shape alone.
            if (SegmentCrossesOutline(points, PositionOf(points[pp]), movedPrevious) ||
                SegmentCrossesOutline(points, movedPrevious, movedNext) ||
                SegmentCrossesOutline(points, movedNext, PositionOf(points[nnx])))
            {
                current.cost = -1.0f;
                continue;
            }
            points[p].x = movedPrevious.x;
            points[p].y = movedPrevious.y;
            points[nx].x = movedNext.x;
            points[nx].y = movedNext.y;
            outline.recomputeList.insert(outline.recomputeList.end(),
                                         {int32_t(pp), int32_t(p), int32_t(nx), int32_t(nnx)});
        }
        else
        {
            if (SegmentCrossesOutline(points, PositionOf(points[p]), PositionOf(points[nx])))
            {
                current.cost = -1.0f;
                continue;
            }
            outline.recomputeList.insert(outline.recomputeList.end(), {int32_t(c), int32_t(nx)});
        }
        // Has to come before the erase, which shifts the later elements and leaves current
        // referring to another vertex or to none.
        points[p].accumulatedCost += current.cost;
        points[nx].accumulatedCost += current.cost;
        points.erase(points.begin() + int64_t(c));
        for (int32_t& entry : outline.recomputeList)
        {
            // The entries were recorded before the erase, so those past the removed vertex drop by
            // one. An entry equal to c now stands for the vertex that followed it.
            if (entry > int32_t(c))
                --entry;
        }
        return true;
    }
    return false;
}

size_t TargetPointCount(size_t count, float detail)
{
    // The fraction is cut off: 10 points with detail 0.25 give 7.5 and so 7.
    return size_t(float(count) * (1.0f - std::clamp(detail, 0.0f, 1.0f)));
}

void RemoveVertices(SpriteOutline& outline, float detail)
{
    const size_t n = outline.points.size();
    if (n < kMinRemovablePoints)
        return;
    const size_t target = std::max(TargetPointCount(n, detail), kMinRemovablePoints);
    outline.recomputeList.clear();
    for (size_t i = 0; i < n; ++i)
        outline.recomputeList.push_back(int32_t(i));
    size_t count = 0;
    bool removed = false;
    do
    {
        // Read before the removal, so 8 points with a target of 5 go to 7, 6, 5 and then 4 before
        // the loop ends. One removal is tried even with detail 0.
        count = outline.points.size();
        // Normals and signs of the listed vertices are finished before any cost, because the
        // convex cost reads the normals of both neighbours.
        for (int32_t index : outline.recomputeList)
        {
            ComputeVertexNormal(outline, index);
            ComputeVertexSign(outline, index);
        }
        for (int32_t index : outline.recomputeList)
        {
            // After the last vertex is removed an entry can equal the new size: with vertex 5 of 6
            // gone, entry 5 wraps to 0.
            const size_t at = Wrap(index, outline.points.size());
            if (outline.points[at].sign == -1)
                ComputeConvexRemovalCost(outline, at);
            else
                ComputeConcaveRemovalCost(outline, at);
        }
        outline.recomputeList.clear();
        removed = RemoveCheapestVertex(outline);
    } while (count > target && removed);
    outline.recomputeList.clear();
}

// The distance from the segment start..end (clamped) of the farthest point among start up to end,
// end excluded; the later point wins ties.
struct Chord
{
    int32_t start, end, best, span;
};

Chord MakeChord(const std::vector<OutlinePoint>& points, int32_t start, int32_t end)
{
    // When start equals end the loop does not run and best stays -1; such chords are not pushed on
    // the heap.
    Chord chord{start, end, -1, 0};
    const size_t n = points.size();
    float greatest = -1.0f;
    for (int32_t k = start; k != end; k = int32_t(Wrap(int64_t(k) + 1, n)))
    {
        const float d = DistanceToSegment(PositionOf(points[size_t(k)]), PositionOf(points[size_t(start)]),
                                          PositionOf(points[size_t(end)]));
        if (d >= greatest)
        {
            greatest = d;
            chord.best = k;
        }
        // Counts points across the wrap: from 8 to 2 in an outline of 10 the span is 4.
        ++chord.span;
    }
    return chord;
}

// A max-heap of chords by span: a new chord rises past smaller parents; the top's replacement sinks
// towards the larger child, the right one only when strictly larger.
class ChordHeap
{
public:
    bool Empty() const { return m_Chords.empty(); }
    void Push(const Chord& chord)
    {
        m_Chords.push_back(chord);
        size_t i = m_Chords.size() - 1;
        while (i > 0 && m_Chords[(i - 1) / 2].span < m_Chords[i].span)
        {
            std::swap(m_Chords[(i - 1) / 2], m_Chords[i]);
            i = (i - 1) / 2;
        }
    }
    // The heap must not be empty. Since the budget of splits is limited, the order among equal
    // spans can decide which points survive, so changing a strict comparison can change the
    // outline.
    Chord Pop()
    {
        const Chord top = m_Chords.front();
        m_Chords.front() = m_Chords.back();
        m_Chords.pop_back();
        size_t i = 0;
        for (;;)
        {
            const size_t left = 2 * i + 1, right = left + 1;
            if (left >= m_Chords.size())
                break;
            size_t child = left;
            if (right < m_Chords.size() && m_Chords[right].span > m_Chords[left].span)
                child = right;
            if (m_Chords[child].span <= m_Chords[i].span)
                break;
            std::swap(m_Chords[child], m_Chords[i]);
            i = child;
        }
        return top;
    }

private:
    std::vector<Chord> m_Chords;
};

int32_t FarthestFrom(const std::vector<OutlinePoint>& points, int32_t from)
{
    int32_t farthest = 0;
    float greatest = -1.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float dx = points[i].x - points[size_t(from)].x, dy = points[i].y - points[size_t(from)].y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The point itself takes part with distance 0, so if all points coincide the last index is
        // returned.
        if (d >= greatest)
        {
            greatest = d;
            farthest = int32_t(i);
        }
    }
    return farthest;
}

void RefineFarthestPoints(SpriteOutline& outline, float detail)
{
    const std::vector<OutlinePoint>& saved = outline.savedPoints;
    const size_t n = saved.size();
    if (n < kMinRemovablePoints)
        return;
    const size_t target = TargetPointCount(n, detail);
    const int32_t a = FarthestFrom(saved, 0);
    const int32_t b = FarthestFrom(saved, a);
    std::vector<bool> kept(n, false);
    kept[size_t(a)] = kept[size_t(b)] = true;
    ChordHeap heap;
    // The two chords cover the loop in both directions. If a equals b both are empty, and only
    // that point is kept.
    for (const Chord& chord : {MakeChord(saved, a, b), MakeChord(saved, b, a)})
    {
        if (chord.best >= 0)
            heap.Push(chord);
    }
    // Two points are kept already, so a target of 10 leaves 8 splits. Small targets still get 2
    // splits, for at most four points.
    size_t splits = target > 4 ? target - 2 : 2;
    while (!heap.Empty())
    {
        const Chord top = heap.Pop();
        kept[size_t(top.best)] = true;
        if (splits == 1)
            break;
        for (const Chord& chord : {MakeChord(saved, top.start, top.best), MakeChord(saved, top.best, top.end)})
        {
            // A chord between neighbours has best equal to start. Popping it marks nothing new and
            // pushes the same chord again, so the count of splits ends the loop, not an empty
            // heap.
            if (chord.best >= 0)
                heap.Push(chord);
        }
        --splits;
    }
    outline.points.clear();
    // Going through the saved order keeps the outline's direction, in whatever order the points
    // were chosen.
    for (size_t i = 0; i < n; ++i)
    {
        if (kept[i])
            outline.points.push_back(saved[i]);
    }
}

// One pass of clipping the closed polygon against a half-plane: axis 0 is x, 1 is y; keepBelow
// keeps values up to the bound, otherwise from it.
void ClipAgainst(std::vector<OutlinePoint>& points, int32_t axis, float bound, bool keepBelow)
{
    const size_t n = points.size();
    const auto value = [axis](const OutlinePoint& point) { return axis == 0 ? point.x : point.y; };
    const auto inside = [&](const OutlinePoint& point) {
        return keepBelow ? value(point) <= bound : value(point) >= bound;
    };
    // The crossing of the line through the inside end and the other end with the bound.
    const auto crossing = [&](const OutlinePoint& in, const OutlinePoint& out) {
        // The ends lie on different sides, so x differs when clipping by x. When clipping by y a
        // vertical edge makes the slope infinite, and the crossing keeps in.x. With x up to 10,
        // the edge from (8, 0) to (12, 4) has slope 1 and intercept -8, which gives (10, 2).
        const float slope = (out.y - in.y) / (out.x - in.x);
        const double wideSlope = double(slope);
        const double intercept = double(in.y) - double(in.x) * wideSlope;
        if (axis == 0)
            return OutlinePoint(bound, float(intercept + wideSlope * double(bound)));
        if (std::isinf(slope) || std::isnan(slope))
            return OutlinePoint(in.x, bound);
        return OutlinePoint(float((double(bound) - intercept) / wideSlope), bound);
    };
    // Appended points carry their position only.
    std::vector<OutlinePoint> clipped;
    clipped.reserve(n + 4);
    for (size_t i = 0; i < n; ++i)
    {
        // An edge adds its end point if that is inside, preceded by the crossing if it enters, and
        // only the crossing if it leaves. Each inside point is thus added once.
        const OutlinePoint& from = points[i];
        const OutlinePoint& to = points[(i + 1) % n];
        const bool fromInside = inside(from), toInside = inside(to);
        if (fromInside && toInside)
        {
            clipped.emplace_back(to.x, to.y);
        }
        else if (toInside)
        {
            clipped.push_back(crossing(to, from));
            clipped.emplace_back(to.x, to.y);
        }
        else if (fromInside)
        {
            clipped.push_back(crossing(from, to));
        }
    }
    points = std::move(clipped);
}

// A vertex with its neighbours; false without three points.
struct Corner
{
    size_t at;
    Vec2 previous, current, next;
};

bool CornerAt(const SpriteOutline& outline, int32_t index, Corner& corner)
{
    const size_t n = outline.points.size();
    if (n < 3)
        return false;
    corner.at = Wrap(index, n);
    corner.previous = PositionOf(outline.points[Wrap(int64_t(corner.at) - 1, n)]);
    corner.current = PositionOf(outline.points[corner.at]);
    corner.next = PositionOf(outline.points[Wrap(int64_t(corner.at) + 1, n)]);
    return true;
}

// Pushed neighbours can end up beyond the prepared bounds, and the four passes trim them back. The
// clipped points lose their normals and costs, so this has to follow the last removal.
void ClipOutlineToBounds(SpriteOutline& outline)
{
    ClipAgainst(outline.points, 0, outline.minX, false);
    ClipAgainst(outline.points, 0, outline.maxX, true);
    ClipAgainst(outline.points, 1, outline.minY, false);
    ClipAgainst(outline.points, 1, outline.maxY, true);
}
}

bool ComputeVertexNormal(SpriteOutline& outline, int32_t index)
{
    Corner corner;
    if (!CornerAt(outline, index, corner))
        return false;
    const Vec2 previous = corner.previous, current = corner.current, next = corner.next;
    const size_t at = corner.at;
    // The edge's direction turned a quarter counter-clockwise, as a unit vector.
    const auto rotatedUnit = [](Vec2 v) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        return length <= kDegenerateLength ? Vec2{0.0f, 0.0f} : Vec2{-v.y / length, v.x / length};
    };
    // At (1, 0) between (0, 0) and (1, 1) the edge normals are (0, -1) and (1, 0), so the vertex
    // normal is about (0.707, -0.707), out of the counter-clockwise polygon. On a clockwise hole
    // the same steps point into the hole.
    const Vec2 e1 = rotatedUnit(previous - current);
    const Vec2 e2 = rotatedUnit(current - next);
    Vec2 sum{e1.x + e2.x, e1.y + e2.y};
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    // In a spike whose neighbours coincide the two edge normals cancel. The zero normal then
    // leaves the vertex in place when it is pushed.
    sum = length <= kDegenerateLength ? Vec2{0.0f, 0.0f} : Vec2{sum.x / length, sum.y / length};
    outline.points[at].normalX = sum.x;
    outline.points[at].normalY = sum.y;
    return true;
}

bool ComputeVertexSign(SpriteOutline& outline, int32_t index)
{
    Corner corner;
    if (!CornerAt(outline, index, corner))
        return false;
    const Vec2 previous = corner.previous, current = corner.current, next = corner.next;
    const size_t at = corner.at;
    const float s = Cross(next - previous, current - previous);
    int32_t sign = s > 0.0f ? 1 : -1;
    if (s == 0.0f)
    {
        // A vertex on a straight line is decided by direction: heading up or due west gives 1,
        // down or due east -1. From (0, 0) to (0, 2) dy is -2, so the sign is 1.
        const float dy = previous.y - next.y;
        const float dx = next.x - previous.x;
        sign = (dy == 0.0f && dx < 0.0f) || (dy != 0.0f && dy < 0.0f) ? 1 : -1;
    }
    outline.points[at].sign = sign;
    return true;
}

void RemoveCollinearPoints(std::vector<OutlinePoint>& points)
{
    const auto onSegment = [](const OutlinePoint& x, const OutlinePoint& a, const OutlinePoint& b) {
        return DistanceToSegment(PositionOf(x), PositionOf(a), PositionOf(b)) <= kCollinearDistance;
    };
    // p stays put while the point after it keeps falling on the segment; repeated points have
    // distance 0 and go too. The loop does not look across the joint of last and first point, so
    // the two tests after it do.
    for (size_t p = 0; p + 2 < points.size(); ++p)
    {
        while (p + 2 < points.size() && onSegment(points[p + 1], points[p], points[p + 2]))
            points.erase(points.begin() + int64_t(p + 1));
    }
    if (points.size() >= 3 && onSegment(points[0], points.back(), points[1]))
        points.erase(points.begin());
    if (points.size() >= 3 && onSegment(points.back(), points[points.size() - 2], points[0]))
        points.pop_back();
}

void SimplifyOutline(SpriteOutline& outline, int32_t method, float detail)
{
    outline.points = outline.savedPoints;
    if (method == 1)
    {
        RemoveVertices(outline, detail);
        // The normals of a hole point into it, so only outer outlines can be pushed past their
        // bounds.
        if (outline.kind == kOutlineOuter)
            ClipOutlineToBounds(outline);
    }
    else
    {
        RefineFarthestPoints(outline, detail);
    }
}

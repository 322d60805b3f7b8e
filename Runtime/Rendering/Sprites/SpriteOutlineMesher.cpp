/*
 * Finds the borders of opaque and clear regions in an image and turns them into short closed
 * polygons. GenerateOutlines builds a mask of pixel corners, then repeatedly takes the first set
 * corner of a working copy, walks around its region and inverts the inside, so that holes become
 * set and are found in turn. PrepareOutline cuts each loop down to its corners and pushes it away
 * from the opaque pixels. Once all loops are known the detail is settled, SimplifyOutline thins
 * them and the points are snapped. The corner mask stays unchanged during tracing, because it
 * tells holes from outer loops.
 */
#include "Runtime/Rendering/Sprites/SpriteOutlineMesher.h"

#include "Runtime/Rendering/Sprites/SpriteOutlineSimplification.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The largest sprite rectangle side: the texture size limit.
constexpr int32_t kMaxOutlineRectSide = 16384;
// The kept fraction of the automatic detail per traced pixel of area and point of outline.
constexpr float kAutoDetailFactor = 5.0f / 12288.0f;
// Measured in enclosed pixels: a block of 2 by 2 pixels covers 4 and is kept, a strip of 3 by 1
// covers 3 and is dropped.
constexpr float kMinTracedArea = 4.0f;

// Neighbouring corners by direction code; increasing codes turn counter-clockwise.
constexpr int32_t kDirectionX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Code 0 is west, 2 south, 4 east and 6 north; adding 4 modulo 8 gives the opposite direction.
constexpr int32_t kDirectionY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

int32_t Signum(int32_t value)
{
    return (value > 0) - (value < 0);
}

// Longer steps are reduced to their signs, so (-3, 0) is west like (-1, 0). Equal points match no
// table entry and give -1.
int32_t DirectionCode(int32_t dx, int32_t dy)
{
    for (int32_t code = 0; code < 8; ++code)
    {
        if (kDirectionX[code] == Signum(dx) && kDirectionY[code] == Signum(dy))
            return code;
    }
    return -1;
}

// The step class by the signs of the change, from south-east (0) counter-clockwise to south (7);
// -1 for no change.
int32_t StepClass(float dx, float dy)
{
    if (dx > 0.0f)
        return dy < 0.0f ? 0 : (dy == 0.0f ? 1 : 2);
    if (dx < 0.0f)
        return dy > 0.0f ? 4 : (dy == 0.0f ? 5 : 6);
    if (dy > 0.0f)
        return 3;
    if (dy < 0.0f)
        return 7;
    return -1;
}

// Twice the signed area, positive counter-clockwise.
double TwiceSignedArea(const std::vector<OutlinePoint>& points)
{
    // Shoelace sum: the square (0, 0), (1, 0), (1, 1), (0, 1) gives 2, and the same points
    // backwards give -2.
    double twiceArea = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        twiceArea += double(a.x) * b.y - double(b.x) * a.y;
    }
    return twiceArea;
}

// Outer outlines run counter-clockwise and holes clockwise. The offset away from the opaque pixels
// closes a hole thinner than twice the offset: its sides cross and it turns (or it flattens). Such
// a hole has no clear pixels left to cut out of the mesh.
enum class FlatOutline
{
    kCountsAsTurned,
    kIsKept,
};

bool IsTurned(const SpriteOutline& outline, FlatOutline flat)
{
    const double twiceArea = TwiceSignedArea(outline.points);
    // Positive means the loop runs against the direction its kind requires. An outline left
    // without points has area 0, so kCountsAsTurned removes it too.
    const double inward = outline.kind == kOutlineHole ? twiceArea : -twiceArea;
    return inward > 0.0 || (flat == FlatOutline::kCountsAsTurned && inward == 0.0);
}

bool AreAdjacentClasses(int32_t a, int32_t b)
{
    // Adding 7 modulo 8 steps back by one without going negative, so classes 7 and 0 count as
    // neighbours.
    return (a + 1) % 8 == b || (a + 7) % 8 == b;
}

// City-block distance of every pixel to the nearest opaque one, in two passes; pixels within the
// extrusion become opaque.
void ExtrudeMask(OutlineMask& mask, int32_t extrude)
{
    const int32_t width = mask.GetWidth();
    const int32_t height = mask.GetHeight();
    dynamic_array<uint32_t> distance(MemoryLabel::Default);
    distance.resize_uninitialized(size_t(width) * size_t(height));
    const auto at = [width](int32_t x, int32_t y) { return size_t(y) * size_t(width) + size_t(x); };
    // Greater than any distance inside the mask, which is at most width + height - 2, so a real
    // distance replaces it in the minimum.
    const uint32_t far = uint32_t(width) + uint32_t(height);
    // This pass carries distances up and right, the next one down and left. A single row of 5 with
    // only x 3 opaque holds 6 6 6 0 1 after the first pass and 3 2 1 0 1 after the second; extrude
    // 1 then adds x 2 and 4.
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            uint32_t value = 0;
            if (!mask.Test(x, y))
            {
                value = far;
                if (y > 0)
                    value = std::min(value, distance[at(x, y - 1)] + 1);
                if (x > 0)
                    value = std::min(value, distance[at(x - 1, y)] + 1);
            }
            distance[at(x, y)] = value;
        }
    }
    for (int32_t y = height - 1; y >= 0; --y)
    {
        for (int32_t x = width - 1; x >= 0; --x)
        {
            uint32_t value = distance[at(x, y)];
            if (y + 1 < height)
                value = std::min(value, distance[at(x, y + 1)] + 1);
            if (x + 1 < width)
                value = std::min(value, distance[at(x + 1, y)] + 1);
            distance[at(x, y)] = value;
            // The mask may change during this pass because only the distances are read here; the
            // first pass has finished with the mask.
            if (value <= uint32_t(extrude))
                mask.Set(x, y);
        }
    }
}

// Appends to keep the points of the run from start to end (end included, start not) that lie more
// than about half a pixel off the chords, splitting at the farthest point. Iterative, in order.
void SplitRun(const std::vector<OutlinePoint>& points, int32_t start, int32_t end, std::vector<int32_t>& keep)
{
    const int32_t n = int32_t(points.size());
    struct Span
    {
        int32_t start, end;
    };
    std::vector<Span> pending{{start, end}};
    while (!pending.empty())
    {
        const Span span = pending.back();
        pending.pop_back();
        // Neighbouring ends have nothing between them. Equal ends, as when the outline has a
        // single break, keep just that point instead of going round the loop.
        if (span.end == span.start || span.end == (span.start + 1) % n)
        {
            keep.push_back(span.end);
            continue;
        }
        const OutlinePoint& s = points[size_t(span.start)];
        const OutlinePoint& e = points[size_t(span.end)];
        const float a = s.y - e.y;
        const float b = e.x - s.x;
        const float c = -s.x * a - s.y * b;
        int32_t farthest = span.start;
        float greatest = -1.0f;
        for (int32_t k = span.start;; k = (k + 1) % n)
        {
            const float d = std::fabs(a * points[size_t(k)].x + b * points[size_t(k)].y + c);
            if (d > greatest)
            {
                greatest = d;
                farthest = k;
            }
            if (k == span.end)
                break;
        }
        // The values compared are distances multiplied by the chord's length, which saves a square
        // root, so the limit scales with the chord. From (0, 0) to (10, 0) the threshold is 5; a
        // point at height 1 scores 10 and splits the run.
        const float threshold = float(std::max(double(std::fabs(a)) * 0.5, double(std::fabs(b)) * 0.5));
        if (greatest <= threshold)
        {
            keep.push_back(span.end);
            continue;
        }
        // The later half goes first on the stack, so the earlier half is done first.
        pending.push_back({farthest, span.end});
        pending.push_back({span.start, farthest});
    }
}

// The breaks of the outline: indices where the direction of the steps changes by more than one
// neighbouring class, or where a run has collected three classes.
std::vector<int32_t> FindCorners(const std::vector<OutlinePoint>& points)
{
    const size_t n = points.size();
    std::vector<int32_t> breaks;
    int32_t runClass = -1;
    uint32_t seenClasses = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const OutlinePoint& from = points[i];
        const OutlinePoint& to = points[(i + 1) % n];
        const int32_t stepClass = StepClass(to.x - from.x, to.y - from.y);
        if (stepClass < 0)
            continue;
        seenClasses |= 1u << stepClass;
        if (runClass < 0)
        {
            runClass = stepClass;
            continue;
        }
        // Steps east, north-east, south-east break at the third: class 0 is next to 1, but 1, 2
        // and 0 make three. East followed by north breaks at once, as 1 and 3 are not neighbours.
        const bool continues = stepClass == runClass || AreAdjacentClasses(runClass, stepClass);
        if (continues && __builtin_popcount(seenClasses) < 3)
            continue;
        // The break is the point that the breaking step leaves from. That step starts no run
        // itself; the next one that moves does.
        breaks.push_back(int32_t(i));
        seenClasses = 0;
        runClass = -1;
    }
    return breaks;
}
}

void SpriteOutlineMesher::SetOutlineSize(SpriteOutline& outline, int32_t width, int32_t height)
{
    outline.width = width;
    outline.height = height;
    if (outline.points.empty())
        return;
    float lowX = outline.points[0].x, highX = lowX, lowY = outline.points[0].y, highY = lowY;
    for (const OutlinePoint& point : outline.points)
    {
        lowX = std::min(lowX, point.x);
        highX = std::max(highX, point.x);
        lowY = std::min(lowY, point.y);
        highY = std::max(highY, point.y);
    }
    const auto clamp = [](float value, int32_t limit) { return value < 0.0f ? 0.0f : std::min(value, float(limit)); };
    // The offset may have pushed points past the rectangle. Only the bounds are clamped here, the
    // points stay where they are.
    outline.minX = clamp(lowX, width);
    outline.maxX = clamp(highX, width);
    outline.minY = clamp(lowY, height);
    outline.maxY = clamp(highY, height);
}

void PrepareOutline(SpriteOutline& outline, std::vector<OutlinePoint> points, int32_t width, int32_t height,
                    int32_t kind, float area, float offset)
{
    outline.points = std::move(points);
    outline.kind = kind;
    outline.area = area;
    if (outline.points.size() >= 3)
    {
        const std::vector<int32_t> breaks = FindCorners(outline.points);
        std::vector<int32_t> keep;
        // The last run wraps round to the first break. SplitRun leaves out a run's start and adds
        // its end, so a break shared by two runs is kept once.
        for (size_t j = 0; j < breaks.size(); ++j)
            SplitRun(outline.points, breaks[j], breaks[(j + 1) % breaks.size()], keep);
        std::vector<OutlinePoint> corners;
        corners.reserve(keep.size());
        for (int32_t index : keep)
            corners.push_back(outline.points[size_t(index)]);
        outline.points = std::move(corners);
        // All normals are computed before any point moves, because each depends on the positions
        // of both neighbours. With offset 1 an axis-aligned right angle moves by about 0.707 on
        // each axis.
        for (size_t i = 0; i < outline.points.size(); ++i)
            ComputeVertexNormal(outline, int32_t(i));
        for (OutlinePoint& point : outline.points)
        {
            point.x += point.normalX * offset;
            point.y += point.normalY * offset;
        }
    }
    SpriteOutlineMesher::SetOutlineSize(outline, width, height);
    outline.savedPoints = outline.points;
}

void SpriteOutlineMesher::BuildCornerMask(const uint8_t* pixels, int32_t width, int32_t height, int32_t alphaTolerance,
                                          int32_t extrude)
{
    OutlineMask pixelMask;
    pixelMask.Allocate(width, height);
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        for (int32_t x = 0; x < width; ++x)
        {
            // The comparison is strict: with a tolerance of 0 an alpha of 1 is already opaque.
            if (int32_t(row[size_t(x) * 4 + 3]) > alphaTolerance)
                pixelMask.Set(x, y);
        }
    }
    if (extrude != 0)
        ExtrudeMask(pixelMask, extrude);
    // There is one more corner than pixels in each direction. Tracing corners gives a single pixel
    // a loop of area 1, where its centre alone would enclose nothing.
    m_CornerMask.Allocate(width + 1, height + 1);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            if (!pixelMask.Test(x, y))
                continue;
            m_CornerMask.Set(x, y);
            m_CornerMask.Set(x + 1, y + 1);
            m_CornerMask.Set(x, y + 1);
            m_CornerMask.Set(x + 1, y);
        }
    }
    m_WorkMask = m_CornerMask;
}

bool SpriteOutlineMesher::FindNextContourPoint(int32_t prevX, int32_t prevY, int32_t curX, int32_t curY, int32_t& nextX,
                                               int32_t& nextY) const
{
    const int32_t code = DirectionCode(prevX - curX, prevY - curY);
    if (code < 0)
        return false;
    // The search starts just past the previous point and turns counter-clockwise, which keeps the
    // walk on the rim of the region. Step 8 is the previous point itself, so the walk can back out
    // of a spur one corner wide.
    for (int32_t step = 1; step <= 8; ++step)
    {
        const int32_t k = (code + step) % 8;
        if (m_WorkMask.Test(curX + kDirectionX[k], curY + kDirectionY[k]))
        {
            nextX = curX + kDirectionX[k];
            nextY = curY + kDirectionY[k];
            return true;
        }
    }
    return false;
}

// Each row crossing toggles from the first point's column to the crossing, so that what lies
// between the left and right sides ends up inverted. In a block of 3 by 3 corners row 1 toggles x
// 0 and 1, which clears the centre; a clear centre would become set and be traced later as a hole.
// This must run before the points are reversed, since the choice of run ends relies on the traced
// direction.
void SpriteOutlineMesher::ClearTracedRegion(const std::vector<OutlinePoint>& points)
{
    const size_t n = points.size();
    if (n == 0)
        return;
    const int32_t firstX = int32_t(points[0].x);
    float previousY = points[n - 1].y;
    size_t i = 0;
    while (i < n)
    {
        OutlinePoint current = points[i++];
        while (i < n && points[i].y == current.y)
        {
            const bool east = points[i].x > current.x;
            const bool west = points[i].x < current.x;
            // A flat run counts as one crossing. A contour coming from below is a right side and
            // takes the run's east end; one coming from above is a left side and takes the west
            // end.
            if ((east && previousY < current.y) || (west && previousY > current.y))
                current = points[i];
            ++i;
        }
        const int32_t row = int32_t(current.y);
        const int32_t column = int32_t(current.x);
        const int32_t low = std::min(column, firstX);
        const int32_t high = std::max(column, firstX);
        for (int32_t x = low; x < high; ++x)
            m_WorkMask.Toggle(x, row);
        // The contour turned back to the row it came from: the span is restored.
        if (i < n && previousY != current.y && points[i].y == previousY && low < high)
        {
            // In the block of 3 by 3 corners the top row is toggled at (2, 2) and restored here,
            // because the contour goes on to (0, 1).
            for (int32_t x = low; x < high; ++x)
                m_WorkMask.Toggle(x, row);
        }
        previousY = current.y;
    }
    // The border goes last, whatever the toggles made of it. The start is part of it, so the next
    // search moves on even after a lone corner.
    for (const OutlinePoint& point : points)
        m_WorkMask.Clear(int32_t(point.x), int32_t(point.y));
}

bool SpriteOutlineMesher::TraceNextOutline(std::vector<OutlinePoint>& points, int32_t& kind, float& area)
{
    const int32_t maskWidth = m_WorkMask.GetWidth();
    for (;;)
    {
        const int64_t first = m_WorkMask.FindFirstSet();
        if (first < 0)
            return false;
        const int32_t startX = int32_t(first % maskWidth);
        const int32_t startY = int32_t(first / maskWidth);
        // A start that is clear in the corner mask was set only by an inversion, so it belongs to
        // a hole.
        kind = m_CornerMask.Test(startX, startY) ? kOutlineOuter : kOutlineHole;
        points.clear();
        double signedArea = 0.0;
        int32_t prevX = startX - 1, prevY = startY, curX = startX, curY = startY;
        for (;;)
        {
            points.emplace_back(float(curX), float(curY));
            int32_t nextX = 0, nextY = 0;
            if (!FindNextContourPoint(prevX, prevY, curX, curY, nextX, nextY))
                break;
            // The closing step is added before the test for the start; otherwise the last edge
            // would be missing from the area.
            signedArea += (double(curX) * nextY - double(curY) * nextX) * 0.5;
            if (nextX == startX && nextY == startY)
                break;
            prevX = curX;
            prevY = curY;
            curX = nextX;
            curY = nextY;
        }
        // Clearing comes before the size test: a rejected loop whose corners were still set would
        // be found again without end.
        ClearTracedRegion(points);
        if (std::fabs(signedArea) < kMinTracedArea)
            continue;
        if ((kind == kOutlineOuter && signedArea < 0.0) || (kind == kOutlineHole && signedArea > 0.0))
            std::reverse(points.begin(), points.end());
        area = float(std::fabs(signedArea));
        return true;
    }
}

float SpriteOutlineMesher::ComputeAutoDetail(float total) const
{
    float sum = 0.0f;
    // A simple polygon of n points makes n - 2 triangles; a hole counts as 2. With a total of
    // 12288 and one outline of 12 points the sum is 10, the kept share 5 / 10 and the result 0.5.
    for (const SpriteOutline& outline : m_Outlines)
        sum += outline.kind == kOutlineHole ? 2.0f : float(outline.points.size()) - 2.0f;
    if (sum <= 0.0f)
        return 0.0f;
    return std::clamp(1.0f - kAutoDetailFactor * total / sum, 0.0f, 1.0f);
}

void SpriteOutlineMesher::GenerateOutlines(const uint8_t* pixels, int32_t width, int32_t height, int32_t alphaTolerance,
                                           bool detectHoles, int32_t extrude, int32_t method, float detail,
                                           float offset)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || width > kMaxOutlineRectSide || height > kMaxOutlineRectSide)
        return;
    BuildCornerMask(pixels, width, height, alphaTolerance, extrude);
    // 64-bit: the product of two sides of the largest rectangle does not fit 32 bits.
    const double quarterArea = double(int64_t(width) * int64_t(height)) * 0.25;
    float total = 0.0f;
    std::vector<OutlinePoint> points;
    int32_t kind = kOutlineOuter;
    float area = 0.0f;
    while (TraceNextOutline(points, kind, area))
    {
        // Automatic detail also drops holes under a quarter of the rectangle, so under 2500 in 100
        // by 100 pixels. The trace has already inverted their region, so an opaque island inside a
        // dropped hole is still found.
        if (kind == kOutlineHole && (!detectHoles || (detail < 0.0f && area < quarterArea)))
            continue;
        m_Outlines.emplace_back();
        PrepareOutline(m_Outlines.back(), points, width, height, kind, area, offset);
        if (IsTurned(m_Outlines.back(), FlatOutline::kCountsAsTurned))
        {
            m_Outlines.pop_back();
            continue;
        }
        total += kind == kOutlineOuter ? area : -area;
    }
    // The automatic value needs the prepared point counts of all outlines, so no outline may be
    // simplified before the tracing loop is done.
    if (detail < 0.0f)
        detail = ComputeAutoDetail(total);
    for (SpriteOutline& outline : m_Outlines)
        SimplifyOutline(outline, method, detail);
    for (SpriteOutline& outline : m_Outlines)
    {
        for (OutlinePoint& point : outline.points)
        {
            point.x = std::floor(point.x + 0.5f);
            point.y = std::floor(point.y + 0.5f);
        }
    }
    // Snapping may flatten a narrow hole (harmless to the tessellation) but no hole may stay turned.
    m_Outlines.erase(
        std::remove_if(m_Outlines.begin(), m_Outlines.end(),
                       [](const SpriteOutline& outline) { return IsTurned(outline, FlatOutline::kIsKept); }),
        m_Outlines.end());
}

SpriteOutline SpriteOutlineMesher::GetOutline(size_t index) const
{
    SpriteOutline copy = m_Outlines[index];
    RemoveCollinearPoints(copy.points);
    return copy;
}

bool SpriteOutlineMesher::GetOutlinesBounds(Rectf& bounds) const
{
    if (m_Outlines.empty())
        return false;
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // The limit named min() is the smallest positive float, so the upper bounds start from the
    // negated maximum. The stored bounds date from preparation; simplifying and snapping do not
    // change them.
    float maxX = -std::numeric_limits<float>::max(), maxY = maxX;
    for (const SpriteOutline& outline : m_Outlines)
    {
        minX = std::min(minX, outline.minX);
        minY = std::min(minY, outline.minY);
        maxX = std::max(maxX, outline.maxX);
        maxY = std::max(maxY, outline.maxY);
    }
    bounds = Rectf(minX, minY, maxX - minX, maxY - minY);
    return true;
}

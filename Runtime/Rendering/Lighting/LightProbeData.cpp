/*
 * Finds the probe cell around a position and the weights of its probes by walking from cell to
 * neighbouring cell. Each step computes the current cell's weights, by matrix for an inner cell or
 * by solving for an extrusion for an outer one, and a negative weight shows which face to cross.
 * The walk indexes the arrays unchecked, so IsLightProbeDataConsistent must have accepted the data
 * beforehand.
 */
#include "Runtime/Rendering/Lighting/LightProbeData.h"

#include "Runtime/CoreServices/Geometry/TriangleBarycentric.h"

#include <cmath>

namespace
{
bool IsIndexBelow(int32_t index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

void InnerCellWeights(const LightProbeData& data, const Tetrahedron& cell, const Vector3f& position, float weights[4])
{
    const Vector3f d = position - data.m_Positions[static_cast<size_t>(cell.indices[3])];
    for (int row = 0; row < 3; ++row)
        weights[row] = cell.matrix.m[row][0] * d.x + cell.matrix.m[row][1] * d.y + cell.matrix.m[row][2] * d.z;
    // The four weights sum to 1. At probe indices[3] itself d is zero, which gives 0, 0, 0, 1.
    weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
}

void OuterCellWeights(const LightProbeData& data, const Tetrahedron& cell, const Vector3f& position, float weights[4],
                      float& extrusion)
{
    const Vector3f& h0 = data.m_Positions[static_cast<size_t>(cell.indices[0])];
    const Vector3f& h1 = data.m_Positions[static_cast<size_t>(cell.indices[1])];
    const Vector3f& h2 = data.m_Positions[static_cast<size_t>(cell.indices[2])];
    // A signed distance from the hull triangle, scaled by twice its area; only the sign matters
    // here. A point exactly on the face gives 0 and is handled as outside.
    const float side = Dot(position - h0, Cross(h2 - h0, h1 - h0));
    extrusion = side;
    if (side < 0.0f)
    {
        // On the inner side of the hull face: the smallest weight sends the walk inwards.
        weights[0] = weights[1] = weights[2] = 0.0f;
        // As the only negative weight this makes NeighbourAcrossSmallestWeight return 3, the
        // neighbour across the hull face.
        weights[3] = -1.0f;
        return;
    }
    float coefficients[3];
    for (int row = 0; row < 3; ++row)
        coefficients[row] = cell.matrix.m[row][0] * position.x + cell.matrix.m[row][1] * position.y +
                            cell.matrix.m[row][2] * position.z + cell.matrix.m[row][3];
    const float t = cell.indices[3] == -1
                        ? static_cast<float>(SolveExtrusionCubic(coefficients[0], coefficients[1], coefficients[2]))
                        : SolveExtrusionQuadratic(coefficients[0], coefficients[1], coefficients[2]);
    extrusion = t;
    Vector3f triangle[3];
    for (int i = 0; i < 3; ++i)
    {
        const size_t probe = static_cast<size_t>(cell.indices[i]);
        // Each corner slides along its own hull ray by t, which puts the triangle in the plane of
        // the position. The barycentric weights are then taken within that moved triangle.
        triangle[i] = data.m_Positions[probe] + data.m_Tetrahedralization.m_HullRays[probe] * t;
    }
    Vector3f barycentric;
    TriangleBarycentric(triangle, position, barycentric);
    weights[0] = barycentric.x;
    weights[1] = barycentric.y;
    weights[2] = 1.0f - barycentric.x - barycentric.y;
    weights[3] = 0.0f;
}

// The strict comparisons settle ties in favour of the later index: 0.5, -0.2, -0.2, 0.9 gives 2.
int NeighbourAcrossSmallestWeight(const float w[4])
{
    if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
        return 0;
    if (w[1] < w[2] && w[1] < w[3])
        return 1;
    if (w[2] < w[3])
        return 2;
    return 3;
}
}

bool IsLightProbeDataConsistent(const LightProbeData& data)
{
    const size_t probeCount = data.m_Positions.size();
    const size_t cellCount = data.m_Tetrahedralization.m_Tetrahedra.size();
    for (const Tetrahedron& cell : data.m_Tetrahedralization.m_Tetrahedra)
    {
        const bool outer = cell.indices[3] < 0;
        for (int i = 0; i < (outer ? 3 : 4); ++i)
        {
            if (!IsIndexBelow(cell.indices[i], probeCount))
                return false;
            // Outer cells also read a hull ray for each of their three probes, and that array may
            // be shorter than the positions.
            if (outer && !IsIndexBelow(cell.indices[i], data.m_Tetrahedralization.m_HullRays.size()))
                return false;
        }
        for (int32_t neighbour : cell.neighbors)
        {
            // All four neighbours must exist, for outer cells too, because the walk may step
            // across any face.
            if (!IsIndexBelow(neighbour, cellCount))
                return false;
        }
    }
    return true;
}

double SolveExtrusionCubic(double a, double b, double c)
{
    // Substituting t = x - a/3 removes the square term. The sign of the discriminant then
    // separates one real root from three. With a = 0, b = 0, c = -8: r = -4, the discriminant is
    // 16, s = 2 and the result is 2.
    const double shift = a / 3.0;
    const double q = b / 3.0 - shift * shift;
    const double r = shift * shift * shift - shift * b / 2.0 + c / 2.0;
    const double discriminant = q * q * q + r * r;
    if (discriminant >= 0.0)
    {
        const double s = std::cbrt(std::sqrt(discriminant) - r);
        // A degenerate cell would divide by zero here; its extrusion is taken as 0.
        if (s == 0.0)
            return 0.0;
        return s - shift - q / s;
    }
    // Three real roots: q is negative here, so the square root is real, and the cosine form yields
    // the largest root. For a = -6, b = 11, c = -6 (roots 1, 2, 3) it returns 3.
    const double root = std::sqrt(-q * q * q);
    const double theta = std::acos(-r / root);
    const double m = std::cbrt(root);
    return (m - q / m) * std::cos(theta / 3.0) - shift;
}

float SolveExtrusionQuadratic(float a, float b, float c)
{
    if (std::fabs(a) < 1e-5f)
        return std::fabs(b) > 1e-5f ? -c / b : 0.0f;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f)
        return 0.0f;
    // For a = 1, b = 1, c = -6 the discriminant is 25 and the result is 2. With a positive a this
    // is the larger root.
    return (std::sqrt(discriminant) - b) / (2.0f * a);
}

void FindEnclosingCell(const LightProbeData& data, const Vector3f& position, int32_t& hint, float weights[4],
                       float& extrusion)
{
    const int32_t cellCount = static_cast<int32_t>(data.m_Tetrahedralization.m_Tetrahedra.size());
    if (cellCount == 0 || data.m_Positions.empty())
    {
        hint = -1;
        weights[0] = weights[1] = weights[2] = weights[3] = 0.0f;
        return;
    }
    // A hint from an earlier query near this position keeps the walk short; one outside the array
    // starts at cell 0.
    if (hint < 0 || hint >= cellCount)
        hint = 0;
    int32_t previous = -1;
    int32_t beforePrevious = -1;
    for (int32_t step = 0; step < cellCount; ++step)
    {
        const Tetrahedron& cell = data.m_Tetrahedralization.m_Tetrahedra[static_cast<size_t>(hint)];
        if (cell.indices[3] >= 0)
            InnerCellWeights(data, cell, position, weights);
        else
            OuterCellWeights(data, cell, position, weights, extrusion);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            return;
        // The step limit keeps the last cell visited, so the hint names the cell the weights are of.
        if (hint == beforePrevious || step + 1 == cellCount)
            return;
        beforePrevious = previous;
        previous = hint;
        hint = cell.neighbors[NeighbourAcrossSmallestWeight(weights)];
    }
}

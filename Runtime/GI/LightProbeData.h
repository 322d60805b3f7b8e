#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

// One cell of the probe tetrahedralization. An inner cell (indices[3] >= 0) is a tetrahedron of four
// probes whose matrix maps (P - probe indices[3]) to the weights of the other three. An outer cell
// (indices[3] < 0) is a hull triangle extruded along the probes' hull rays; its matrix rows applied
// to (P, 1) give the coefficients of the polynomial in the extrusion t: a cubic when indices[3] is
// -1, a quadratic otherwise. Neighbour i lies across the face opposite vertex i.
struct Tetrahedron
{
    int32_t indices[4];
    int32_t neighbors[4];
    // Row by row: e00 e01 e02 e03, e10 ... e23.
    float matrix[3][4];
};

struct ProbeSetIndex
{
    Hash128 m_Hash;
    // The set's first probe in the positions and coefficient arrays.
    int32_t m_Offset;
    int32_t m_Size;
};

// Probe positions and their tetrahedralization.
struct LightProbeData
{
    dynamic_array<Tetrahedron> m_Tetrahedra{MemoryLabel::DynamicArray};
    // One per probe; outer cells extrude along them.
    dynamic_array<Vector3f> m_HullRays{MemoryLabel::DynamicArray};
    dynamic_array<ProbeSetIndex> m_ProbeSets{MemoryLabel::DynamicArray};
    dynamic_array<Vector3f> m_Positions{MemoryLabel::DynamicArray};
};

// Whether every probe index names a position (and a hull ray, for outer cells) and every neighbour
// names a cell: the walk reads nothing outside the arrays only for such data.
bool IsLightProbeDataConsistent(const LightProbeData& data);

// Walks from the hint cell towards the position, stopping inside a cell, when it oscillates between
// two cells, or after as many steps as there are cells. The hint becomes the last cell, the weights
// its probes' (w3 = 0 for an outer cell), extrusion the outer cell's parameter. Empty data: hint -1
// and zero weights. The data must be consistent.
void FindEnclosingCell(const LightProbeData& data, const Vector3f& position, int32_t& hint, float weights[4],
                       float& extrusion);

// The real root of t^3 + a t^2 + b t + c = 0 (in double precision); 0 for a degenerate cubic.
double SolveExtrusionCubic(double a, double b, double c);
// The extrusion of a quadratic outer cell: a t^2 + b t + c = 0, or the linear equation when a is
// near 0; 0 without a real root.
float SolveExtrusionQuadratic(float a, float b, float c);

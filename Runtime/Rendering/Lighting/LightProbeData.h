#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Serialization/Transfer/Hash128SerializeTraits.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// One cell of the probe tetrahedralization. An inner cell (indices[3] >= 0) is a tetrahedron of four
// probes whose matrix maps (P - probe indices[3]) to the weights of the other three. An outer cell
// (indices[3] < 0) is a hull triangle extruded along the probes' hull rays; its matrix rows applied
// to (P, 1) give the coefficients of the polynomial in the extrusion t: a cubic when indices[3] is
// -1, a quadratic otherwise. Neighbour i lies across the face opposite vertex i.
// A 3x4 matrix stored row by row as "e00" .. "e23".
struct Matrix3x4f
{
    float m[3][4];

    static const char* GetTypeString() { return "Matrix3x4f"; }
    static constexpr size_t kMinimumStreamedSize = 48;
    static constexpr bool kMemoryIsStreamLayout = true;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[3][4] = {
            {"e00", "e01", "e02", "e03"}, {"e10", "e11", "e12", "e13"}, {"e20", "e21", "e22", "e23"}};
        for (int row = 0; row < 3; ++row)
        {
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(m[row][column], kNames[row][column]);
        }
    }
};

struct Tetrahedron
{
    int32_t indices[4];
    int32_t neighbors[4];
    Matrix3x4f matrix;

    static const char* GetTypeString() { return "Tetrahedron"; }
    static constexpr size_t kMinimumStreamedSize = 80;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kIndexNames[4] = {"indices[0]", "indices[1]", "indices[2]", "indices[3]"};
        static const char* const kNeighbourNames[4] = {"neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(indices[i], kIndexNames[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(neighbors[i], kNeighbourNames[i]);
        transfer.Transfer(matrix, "matrix");
    }
};

struct ProbeSetIndex
{
    Hash128 m_Hash;
    // The set's first probe in the positions and coefficient arrays.
    int32_t m_Offset;
    int32_t m_Size;

    static const char* GetTypeString() { return "ProbeSetIndex"; }
    static constexpr size_t kMinimumStreamedSize = 24;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Hash, "m_Hash");
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Size, "m_Size");
    }
};

struct ProbeSetTetrahedralization
{
    dynamic_array<Tetrahedron> m_Tetrahedra{MemoryLabel::DynamicArray};
    // One per probe; outer cells extrude along them.
    dynamic_array<Vector3f> m_HullRays{MemoryLabel::DynamicArray};

    static const char* GetTypeString() { return "ProbeSetTetrahedralization"; }
    static constexpr size_t kMinimumStreamedSize = 8;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Tetrahedra, "m_Tetrahedra");
        transfer.Transfer(m_HullRays, "m_HullRays");
    }
};

// Hash-keyed values kept in their stored order, stored as a "map" of "pair"s.
struct ProbeSetIndexMap
{
    std::vector<std::pair<Hash128, int32_t>> entries;

    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
};

template<>
struct SerializeTraits<ProbeSetIndexMap>
    : ContainerSerializeTraitsBase<ProbeSetIndexMap, std::pair<Hash128, int32_t>, kCommonMap>
{
    static constexpr bool kIsSequence = false;
    static constexpr bool kIsContiguous = false;

    static size_t Size(const ProbeSetIndexMap& data) { return data.entries.size(); }
    static void Clear(ProbeSetIndexMap& data) { data.entries.clear(); }
    static void Insert(ProbeSetIndexMap& data, std::pair<Hash128, int32_t>&& element)
    {
        data.entries.push_back(std::move(element));
    }
};

// Probe positions and their tetrahedralization.
struct LightProbeData
{
    ProbeSetTetrahedralization m_Tetrahedralization;
    dynamic_array<ProbeSetIndex> m_ProbeSets{MemoryLabel::DynamicArray};
    dynamic_array<Vector3f> m_Positions{MemoryLabel::DynamicArray};
    // Probe sets kept outside the tetrahedralization; stored and loaded only.
    ProbeSetIndexMap m_NonTetrahedralizedProbeSetIndexMap;

    static const char* GetTypeString() { return "LightProbeData"; }
    static constexpr size_t kMinimumStreamedSize = 20;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Tetrahedralization, "m_Tetrahedralization");
        transfer.Transfer(m_ProbeSets, "m_ProbeSets");
        transfer.Transfer(m_Positions, "m_Positions");
        transfer.Transfer(m_NonTetrahedralizedProbeSetIndexMap, "m_NonTetrahedralizedProbeSetIndexMap");
    }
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

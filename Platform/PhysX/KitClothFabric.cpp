/*
 * Turns a triangle mesh into the rest shape a cloth is solved with. The description is validated
 * first, because the later loops use its indices unchecked. Positions and inverse masses are then
 * copied out of the caller's strided arrays, and triangle sides are merged into unique edges.
 * Those edges feed both the constraint phases and the geodesic tether search, so they must be
 * complete before either starts. The finished arrays are moved into the fabric, which keeps no
 * pointer into the mesh.
 */
#include "Platform/PhysX/KitCloth.h"
#include "Platform/PhysX/KitPhysics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>

namespace kit3d
{
namespace
{
// The stride counts bytes, not elements, and the index is widened before the multiplication so a
// large offset does not wrap at 32 bits. There is no bounds check: the index must be below the
// view's count.
template<class T>
const T& ClothElement(const ClothStridedData& data, uint32_t index)
{
    return *reinterpret_cast<const T*>(static_cast<const uint8_t*>(data.data) + size_t(index) * data.stride);
}

// The smaller index goes into the high half, so both directions of an edge share one key: (7, 3)
// and (3, 7) both give 3 high and 7 low. Neighbouring triangles often walk their common edge in
// opposite directions.
uint64_t ClothEdgeKey(uint32_t a, uint32_t b)
{
    return (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}

bool IsValidClothDescription(const ClothMeshDesc& description)
{
    // Points and inverse masses are read with the same index, so their counts must match.
    if (description.points.data == nullptr || description.points.count == 0 || description.invMasses.data == nullptr ||
        description.invMasses.count != description.points.count || description.triangles.data == nullptr ||
        description.triangles.count == 0)
        return false;
    for (uint32_t triangle = 0; triangle < description.triangles.count; ++triangle)
    {
        const uint16_t* indices = &ClothElement<uint16_t>(description.triangles, triangle);
        for (int corner = 0; corner < 3; ++corner)
        {
            if (indices[corner] >= description.points.count)
                return false;
        }
    }
    return true;
}

// One undirected edge; first and second keep the direction in which the first triangle walked it.
struct FabricEdge
{
    uint32_t first, second;
    // The corners of the triangles on either side that are not on the edge.
    uint32_t opposite[2];
    // Counts all adjoining triangles, even past the two that opposite can hold, so 3 or more marks
    // an edge without a clear pair of sides.
    uint32_t sides;
};

// Every particle's nearest fixed particle along the edges (geodesic) or straight, by a search that
// starts at all fixed particles at once.
void FindClothTethers(const KitArray<Vec3>& positions, const KitArray<float>& invMasses,
                      const KitArray<FabricEdge>& edges, bool geodesic, KitArray<uint32_t>& anchors,
                      KitArray<float>& lengths)
{
    const uint32_t count = static_cast<uint32_t>(positions.size());
    anchors.resize(count);
    // The largest float stands for "not reached yet", so the first distance found replaces it.
    lengths.assign(count, kMaxFloat);
    KitArray<uint32_t> fixed;
    for (uint32_t index = 0; index < count; ++index)
    {
        anchors[index] = index;
        if (invMasses[index] == 0.0f)
        {
            fixed.push_back(index);
            lengths[index] = 0.0f;
        }
    }
    // Without a fixed particle there is nothing to tether to. The straight search below returns
    // early and would otherwise leave the largest float as a length.
    if (fixed.empty())
    {
        lengths.assign(count, 0.0f);
        return;
    }
    if (!geodesic)
    {
        for (uint32_t index = 0; index < count; ++index)
        {
            for (uint32_t anchor : fixed)
            {
                const float distance = (positions[index] - positions[anchor]).magnitude();
                // The strict comparison keeps a fixed particle on itself at length 0, and on a tie
                // keeps the anchor with the lower index.
                if (distance < lengths[index])
                {
                    lengths[index] = distance;
                    anchors[index] = anchor;
                }
            }
        }
        return;
    }
    KitArray<KitArray<uint32_t>> neighbours(count);
    for (const FabricEdge& edge : edges)
    {
        neighbours[edge.first].push_back(edge.second);
        neighbours[edge.second].push_back(edge.first);
    }
    using Entry = std::pair<float, uint32_t>;
    // std::greater puts the shortest distance on top; the default order would pop the farthest
    // particle first.
    std::priority_queue<Entry, KitArray<Entry>, std::greater<Entry>> open;
    for (uint32_t anchor : fixed)
        open.push(Entry(0.0f, anchor));
    while (!open.empty())
    {
        const auto [distance, index] = open.top();
        open.pop();
        // A particle is queued again whenever a shorter path turns up, and old entries stay
        // behind. Queued at 5 and then at 3, it is expanded at 3, and the entry of 5 is dropped
        // here.
        if (distance > lengths[index])
            continue;
        for (uint32_t next : neighbours[index])
        {
            const float through = distance + (positions[next] - positions[index]).magnitude();
            if (through < lengths[next])
            {
                lengths[next] = through;
                // The anchor is handed on along the path: with 0 fixed and edges 0-1 of length 1
                // and 1-2 of length 2, particle 2 gets anchor 0 and length 3.
                anchors[next] = anchors[index];
                open.push(Entry(through, next));
            }
        }
    }
    // A particle no fixed particle reaches has no tether.
    for (uint32_t index = 0; index < count; ++index)
    {
        if (lengths[index] == kMaxFloat)
        {
            lengths[index] = 0.0f;
            anchors[index] = index;
        }
    }
}
}

ClothFabric::ClothFabric(uint32_t particleCount, KitArray<ClothFabricPhase>&& phases,
                         KitArray<uint32_t>&& tetherAnchors, KitArray<float>&& tetherLengths)
    : m_ParticleCount(particleCount),
      m_Phases(std::move(phases)),
      m_TetherAnchors(std::move(tetherAnchors)),
      m_TetherLengths(std::move(tetherLengths))
{
}

// Destroys the object itself, so no pointer to it may be used afterwards.
void ClothFabric::release()
{
    RecordCall("ClothFabric::release");
    KitDelete(this);
}

ClothFabric* clothFabricCreate(Physics&, const ClothMeshDesc& description, const Vec3& gravityDirection,
                               bool useGeodesicTether)
{
    RecordCall("clothFabricCreate");
    if (!IsValidClothDescription(description))
    {
        KIT_REPORT(eINVALID_PARAMETER, "clothFabricCreate: the mesh description is not valid");
        return nullptr;
    }
    // Comes after validation, so a bad description is still reported while this switch is on.
    if (GetKitTestSwitches().failCreateClothFabric)
        return nullptr;
    const uint32_t count = description.points.count;
    KitArray<Vec3> positions(count);
    KitArray<float> invMasses(count);
    for (uint32_t index = 0; index < count; ++index)
    {
        positions[index] = ClothElement<Vec3>(description.points, index);
        invMasses[index] = ClothElement<float>(description.invMasses, index);
    }

    KitArray<FabricEdge> edges;
    // Maps an edge key to a position in edges; a position stays right when the array grows, where
    // a pointer might not.
    std::unordered_map<uint64_t, uint32_t, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       KitStlAllocator<std::pair<const uint64_t, uint32_t>>>
        edgeIndex;
    for (uint32_t triangle = 0; triangle < description.triangles.count; ++triangle)
    {
        const uint16_t* corners = &ClothElement<uint16_t>(description.triangles, triangle);
        for (int side = 0; side < 3; ++side)
        {
            const uint32_t a = corners[side], b = corners[(side + 1) % 3], c = corners[(side + 2) % 3];
            if (a == b)
                continue;
            const auto [found, added] = edgeIndex.emplace(ClothEdgeKey(a, b), static_cast<uint32_t>(edges.size()));
            // A new edge starts with zero sides, so the lines below store and count its first
            // triangle the same way as a later one.
            if (added)
                edges.push_back(FabricEdge{a, b, {c, c}, 0});
            FabricEdge& edge = edges[found->second];
            if (edge.sides < 2)
                edge.opposite[edge.sides] = c;
            ++edge.sides;
        }
    }

    const float gravityLength = gravityDirection.magnitude();
    const Vec3 down = gravityLength > 0.0f ? gravityDirection / gravityLength : Vec3();
    // All three phases are present even if one ends up without constraints.
    KitArray<ClothFabricPhase> phases(3);
    phases[0].type = ClothFabricPhaseType::eVERTICAL;
    phases[1].type = ClothFabricPhaseType::eHORIZONTAL;
    phases[2].type = ClothFabricPhaseType::eBENDING;
    for (const FabricEdge& edge : edges)
    {
        const Vec3 span = positions[edge.second] - positions[edge.first];
        const float length = span.magnitude();
        // Vertical means within 60 degrees of the gravity line, upwards or downwards. With gravity
        // along -y, a span of (1, 1, 0) gives 1 > 0.71 and is vertical; (2, 1, 0) gives 1 < 1.12
        // and is horizontal.
        const bool vertical = length > 0.0f && std::fabs(span.dot(down)) > 0.5f * length;
        phases[vertical ? 0 : 1].constraints.push_back(ClothDistanceConstraint{edge.first, edge.second, length});
        // Bending needs exactly two triangles with different far corners. A triangle (4, 4, 9)
        // meets edge 4-9 twice with corner 4 both times, and would otherwise tie particle 4 to
        // itself.
        if (edge.sides == 2 && edge.opposite[0] != edge.opposite[1])
            phases[2].constraints.push_back(
                ClothDistanceConstraint{edge.opposite[0], edge.opposite[1],
                                        (positions[edge.opposite[1]] - positions[edge.opposite[0]]).magnitude()});
    }
    KitArray<uint32_t> anchors;
    KitArray<float> lengths;
    FindClothTethers(positions, invMasses, edges, useGeodesicTether, anchors, lengths);
    return KitNew<ClothFabric>(count, std::move(phases), std::move(anchors), std::move(lengths));
}
}

#pragma once

// The draws and the release of the render nodes that mesh renderers add: each node carries the
// mesh records it retained (a MeshRenderNodeData in the queue's buffer), so drawing needs neither
// the renderer nor the mesh.

#include <cstddef>
#include <cstdint>

class RenderNodeQueue;
struct MeshRenderNodeData;
struct RenderNodeSubset;
struct ShaderChannelAssignments;

// Bytes a mesh node keeps in the queue's buffer.
constexpr uint32_t kMeshRenderNodeDataSize = 48;

// RenderMultipleMeshNodes flag: the first node's property overrides are applied once for all.
constexpr uint32_t kApplyFirstNodeProperties = 1;

// Copies of the node's data in and out of the queue's buffer (which need not be aligned).
MeshRenderNodeData ReadMeshRenderNodeData(const RenderNodeQueue& queue, size_t nodeIndex);
void WriteMeshRenderNodeData(RenderNodeQueue& queue, size_t nodeIndex, const MeshRenderNodeData& data);

// One device draw of the sub-mesh the index selects (clamped to the last one) under the node's
// matrix, with the node's own property values; nothing when the mesh has no streams for the
// channels, no sub-mesh, or an empty one.
void DrawMeshRenderNode(RenderNodeQueue& queue, size_t nodeIndex, const ShaderChannelAssignments& channels,
                        int32_t subMeshIndex);
// Draws node subsets that share material and pass; with kApplyFirstNodeProperties the first
// node's property overrides are applied once, before the first draw, and no node applies its own.
void RenderMultipleMeshNodes(RenderNodeQueue& queue, const RenderNodeSubset* subsets, size_t count,
                             const ShaderChannelAssignments& channels, uint32_t flags);
// The batch-draw callback of mesh nodes: every listed subset with its node's own property values.
void DrawMeshRenderNodes(RenderNodeQueue& queue, const RenderNodeSubset* subsets, size_t count,
                         const ShaderChannelAssignments& channels);
// The clean-up callback: gives back every mesh record the node retained.
void ReleaseMeshRenderNode(RenderNodeQueue& queue, size_t nodeIndex);

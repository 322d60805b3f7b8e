#pragma once

// Free functions that turn mesh draws, procedural draws and target clears into device calls. They
// hold no state.

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxDevice;
class Mesh;
class ShaderPropertySheet;
struct ColorRGBAf;
struct DrawBuffersRange;
struct Matrix4x4f;
struct MeshDrawStreams;
struct Rectf;
struct ShaderChannelAssignments;
struct SubMesh;

// The draw range of the sub-mesh an index selects among count sub-meshes: the index, taken as an
// unsigned number, is limited to the last one (so -1 is the last). While tessellating a strip, and
// otherwise a quad list, draws from its triangle-list copy. False when there is no sub-mesh.
bool SelectSubMeshDrawRange(const SubMesh* subMeshes, uint32_t count, int32_t subMeshIndex, bool tessellating,
                            DrawBuffersRange& range);

// One device draw of the selected sub-mesh from prepared streams; an empty sub-mesh, or a mesh
// without sub-meshes, draws nothing.
void DrawMeshBuffers(const MeshDrawStreams& streams, const Mesh& mesh, const ShaderChannelAssignments& channels,
                     int32_t subMeshIndex);
// Prepares the mesh's streams for the channels the pass reads (with the extra streams of
// additionalStreams) and draws the sub-mesh when there are buffers.
void DrawMeshSubset(const ShaderChannelAssignments& channels, Mesh& mesh, int32_t subMeshIndex,
                    Mesh* additionalStreams);
// Draws the whole mesh for a pass reading the channels of channelMask: devices of renderer 0 or 18
// stream it as one triangle list through the dynamic vertex buffer, the others draw sub-mesh 0
// from the mesh's own buffers.
void DrawMeshImmediate(const ShaderChannelAssignments& channels, Mesh& mesh, uint32_t channelMask);
// Draws sub-mesh subMeshIndex, or all of them for -1, under the object matrix (in the current
// camera's view when there is one); the device's view and world matrices are restored after.
void DrawMeshWithObjectMatrix(const ShaderChannelAssignments& channels, Mesh& mesh, const Matrix4x4f& matrix,
                              int32_t subMeshIndex, uint32_t matrixType = 1);

// vertexCount vertices of the topology without buffers, instanceCount times. Several instances
// need instancing: without it "Can't do instanced Graphics.DrawProcedural" is logged and nothing
// drawn.
void DrawProcedural(int32_t topology, uint32_t vertexCount, uint32_t instanceCount);
// The same with the vertex and instance counts read by the device from an argument buffer at the
// offset. Needs instancing and argument buffers (compute support): without them "Can't do indirect
// Graphics.DrawProcedural" is logged, and for buffer 0 "Graphics.DrawProcedural with invalid
// buffer"; both draw nothing.
void DrawProceduralIndirect(int32_t topology, uint32_t argsBuffer, uint32_t argsOffset);

// Clears the flagged parts (bit 0 colour, bit 1 depth, bit 2 stencil) of the current target: with
// the device's clear, or with a quad when the device clear would spill past a partial viewport or
// the capabilities ask for quads.
void ClearRenderTarget(uint32_t clearFlags, const ColorRGBAf& color, uint32_t stencil,
                       const ShaderPropertySheet* properties, float depth);
// Draws a full-target quad in the colour with pass clearFlags & 7 of "Internal-Clear.shader";
// nothing when that shader is missing or does not have its 8 passes.
void ClearWithQuad(uint32_t clearFlags, const ColorRGBAf& color, const ShaderPropertySheet* properties);

// A projection of 0..1 in x and y onto the whole target between the near and far depths, with
// identity view and world: the space of DrawBlitQuad. On devices that use the half-texel offset it
// is moved by half a pixel of the viewport (vertically the other way on a back buffer) unless
// skipHalfTexelOffset is set.
void LoadFullScreenOrtho(bool skipHalfTexelOffset, GfxDevice& device, float nearPlane, float farPlane);
// The pixel projection of the rectangle (GetPixelOrthoMatrix), with the half-texel offset for the
// active colour target, as the device projection; with loadIdentityView the view too.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool loadIdentityView, bool flip);
// Adapts a pixel rectangle to the device before it becomes a viewport or scissor: the device's
// framebuffers share the engine's bottom-left origin and never rotate, so it stays as it is.
inline void AdjustScreenRectForDevice(GfxDevice&, Rectf&) {}
// The rectangle rounded to whole pixels as the engine device's viewport.
void SetViewportFromRect(const Rectf& rect);
// A white full-target quad at depth 0.1 with texture coordinates up to (uMax, vMax), v running
// downwards with flipY, for blitting with the current pass.
void DrawBlitQuad(GfxDevice& device, const ShaderChannelAssignments* channels, bool flipY, float uMax, float vMax);

#pragma once

// The device calls of the hand-made golden draw frames, on any device: the OpenGL ES device itself
// or a device client in front of it.

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

#include <cstdint>
#include <vector>

class GfxDevice;
struct ShaderChannelAssignments;

namespace kestrum::test
{
// Position through the combined matrix the device sends before each draw, colour as given.
extern const char kFlatColourProgram[];
// Each instance moves the quad to its cell of a 20 x 10 grid.
extern const char kInstancedGridProgram[];
// Position through the combined matrix, colour from the texture on unit 0.
extern const char kTexturedProgram[];

struct FlatVertex
{
    float x, y, z;
    uint8_t rgba[4];
};
static_assert(sizeof(FlatVertex) == 16);

// Position and packed colour in one stream.
VertexChannelsLayout FlatLayout();

// What a scene made on the device, for DeleteGoldenScene.
struct GoldenSceneObjects
{
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    TextureID texture;
};

// An orange triangle drawn from vertices, then a green quad drawn from indices with base vertex
// 3, and a record whose indices lie outside the index buffer, which leaves the frame as it was.
GoldenSceneObjects DrawTriangleAndBaseVertexQuadScene(GfxDevice& device, const ShaderChannelAssignments& inputs);
// Two hundred instances of one quad in one draw.
GoldenSceneObjects DrawInstancedGridScene(GfxDevice& device, const ShaderChannelAssignments& inputs);
// The 4 x 4 texture of distinct colours the textured quad shows, RGBA rows bottom-up.
std::vector<uint8_t> MakeTexelGrid();
// The texel grid uploaded point-sampled, bound to unit 0 and drawn on an indexed quad.
GoldenSceneObjects DrawTexturedQuadScene(GfxDevice& device, const ShaderChannelAssignments& inputs);
void DeleteGoldenScene(GfxDevice& device, const GoldenSceneObjects& objects);
}

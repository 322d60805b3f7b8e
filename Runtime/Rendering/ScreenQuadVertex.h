#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

class GfxDevice;
class VertexDeclaration;
struct GfxJobOutput;
struct DynamicVBOChunkHandle;
struct DynamicVBODrawParams;
struct ShaderChannelAssignments;

// The vertex of flares, halos and GUI textures: position, packed colour and one texture coordinate.
struct ScreenQuadVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(ScreenQuadVertex) == 24 && std::is_standard_layout_v<ScreenQuadVertex>);

// The floor of a float as a whole number. (Adding -0.99999994 to a negative value and truncating
// would take -1 to -2: the sum rounds to -2 in single precision.)
inline int32_t FloorfToInt(float value)
{
    return static_cast<int32_t>(std::floor(value));
}

// A world point and a world direction in the space of the matrix (column vectors).
inline Vector3f TransformPointByMatrix(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}
inline Vector3f RotateByMatrix(const Matrix4x4f& m, const Vector3f& d)
{
    return Vector3f(m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z,
                    m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z,
                    m.Get(2, 0) * d.x + m.Get(2, 1) * d.y + m.Get(2, 2) * d.z);
}

// Red, green and blue bytes decoded from sRGB to linear and packed again; alpha stays. Flares and
// halos build gamma colours and convert them this way when the project renders in linear space.
ColorRGBA32 DecodeColorBytesToLinear(ColorRGBA32 color);

// Position, colour and first texture coordinate.
uint32_t GetScreenQuadVertexChannels();
// The device's declaration of the layout (cached by the device).
VertexDeclaration* GetScreenQuadVertexDeclaration(GfxDevice& device);
// Draws the chunk whole (no params) or its sub-ranges with the applied pass's channels.
void DrawScreenQuadChunk(GfxDevice& device, const DynamicVBOChunkHandle& chunk,
                         const ShaderChannelAssignments& assignments, const DynamicVBODrawParams* params,
                         int32_t paramCount);

// Runs one geometry job per record (its job data: the record pointer) writing vertexCounts[r]
// vertices of this layout into one shared dynamic-buffer chunk, then waits for them. False when
// the device had no chunk for them: no job ran and nothing may be drawn.
typedef void (*ScreenQuadJobFunction)(GfxJobOutput* output, const void* jobData);
bool RunScreenQuadJobs(GfxDevice& device, ScreenQuadJobFunction function, void* const* records,
                       const uint32_t* vertexCounts, size_t count, int32_t primitiveType, DynamicVBOChunkHandle& chunk);

// Vertices already in view space: the view matrix is identity while it lives; view and world
// matrices are restored when it goes.
class ViewSpaceDrawScope
{
public:
    explicit ViewSpaceDrawScope(GfxDevice& device);
    ~ViewSpaceDrawScope();
    ViewSpaceDrawScope(const ViewSpaceDrawScope&) = delete;
    ViewSpaceDrawScope& operator=(const ViewSpaceDrawScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_World;
};

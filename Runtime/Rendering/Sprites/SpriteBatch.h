#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GfxDevice;
class SharedSpriteRenderData;
class ShaderPropertySheet;
class SpriteRenderer;
class VertexDeclaration;
struct ShaderChannelAssignments;

// A groupable sprite group's vertex limit: its indices are 16-bit and offset per sprite.
constexpr uint32_t kMaxSpriteGroupVertices = 32767;
constexpr int32_t kSpritesPerBatchJob = 64;
constexpr int32_t kMaxBatchJobsPerGroup = 128;

// One sprite draw of a batch: the renderer and the world matrix it draws with.
struct SpriteBatchNode
{
    SpriteRenderer* renderer;
    Matrix4x4f worldMatrix;
};

// How sprite vertices go out for a shader's channel assignment: the channels written, their stride,
// the declaration and the channels the format has.
struct SpriteDrawFormat
{
    uint32_t channels = 0;
    uint32_t stride = 0;
    uint32_t availableChannels = 0;
    VertexDeclaration* declaration = nullptr;
};
SpriteDrawFormat MakeSpriteDrawFormat(const ShaderChannelAssignments& assignments);

// Writes one sprite's geometry through the matrix into a chunk of the device's dynamic buffer and
// draws it; nothing when no chunk can be had.
void DrawSpriteGeometry(GfxDevice& device, const SharedSpriteRenderData& geometry, const Matrix4x4f& matrix,
                        uint32_t color, const ShaderChannelAssignments& assignments, const SpriteDrawFormat& format,
                        const ShaderPropertySheet* properties);

// What a batch drew: per group the number of jobs that wrote it (0 for a sprite drawn alone).
struct SpriteBatchReport
{
    std::vector<int32_t> groupJobs;
    int32_t skippedSprites = 0;
};

// Draws consecutive sprites in world space: groups of up to kMaxSpriteGroupVertices vertices, each
// written by jobs of up to 64 sprites into one chunk and drawn at once. A sprite too large for a
// group is drawn alone; one beyond 16-bit indices is skipped with a warning (once).
SpriteBatchReport RenderSpriteBatch(GfxDevice& device, const SpriteBatchNode* nodes, size_t count,
                                    const ShaderChannelAssignments& assignments);

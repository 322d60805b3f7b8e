#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <vector>

class Texture2D;

// One vertex of sprite geometry: position in local units and texture coordinate. Files store the
// position only; the coordinates are computed when the sprite awakes.
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;

    static const char* GetTypeString() { return "SpriteVertex"; }
    static constexpr size_t kMinimumStreamedSize = 12;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(SpriteVertex) == 20);

// A sprite's geometry, shared with the draws that hold it: copied before it is changed while
// another holder has it.
class SharedSpriteRenderData : public ThreadSharedObject
{
public:
    SharedSpriteRenderData() = default;
    SharedSpriteRenderData(const SharedSpriteRenderData& other)
        : ThreadSharedObject(),
          vertices(other.vertices),
          indices(other.indices)
    {
    }

    dynamic_array<SpriteVertex> vertices{MemoryLabel::DynamicArray};
    // Three per triangle.
    dynamic_array<uint16_t> indices{MemoryLabel::DynamicArray};
};

// Outlines handed to or taken from the mesh generation, in pixels around the sprite's pivot.
typedef std::vector<std::vector<Vector2f>> SpriteOutlineList;

// What draws a sprite: the texture, the area of it the geometry covers, the packing settings, the
// pixel-to-UV transform and the shared geometry.
class SpriteRenderData
{
public:
    // settingsRaw fields.
    static constexpr uint32_t kPackedBit = 1u << 0;
    static constexpr uint32_t kRectanglePackingBit = 1u << 1;
    static constexpr uint32_t kRotationShift = 2;
    static constexpr uint32_t kRotationMask = 0xFu << kRotationShift;
    static constexpr uint32_t kTightMeshBit = 1u << 6;

    SpriteRenderData();
    ~SpriteRenderData();
    SpriteRenderData(const SpriteRenderData&) = delete;
    SpriteRenderData& operator=(const SpriteRenderData&) = delete;

    // The geometry, made empty when there is none.
    SharedSpriteRenderData* GetSharedData();
    // The geometry as it is (the constructor makes one, so never null).
    const SharedSpriteRenderData* GetSharedData() const { return m_SharedData; }
    // The geometry, copied first while another holder shares it.
    SharedSpriteRenderData* UnshareData();

    // A quad covering the rectangle around the offset pivot.
    void GenerateQuad(const Rectf& rect, const Vector2f& offset, float pixelsToUnits);
    // Computes the texture coordinates when they are dirty (or forced) and the texture resolves.
    void GenerateUVs(bool force, const Vector2f& pivot, const Rectf& rect);
    void ComputeUVs(const Vector2f& pivot, const Rectf& rect);

    bool IsPacked() const { return (settingsRaw & kPackedBit) != 0; }
    bool IsRectanglePacked() const { return (settingsRaw & kRectanglePackingBit) != 0; }
    uint32_t GetPackingRotation() const { return (settingsRaw & kRotationMask) >> kRotationShift; }

    // Two references, two empty arrays, the rectangle, offset, settings and transform.
    static const char* GetTypeString() { return "SpriteRenderData"; }
    static constexpr size_t kMinimumStreamedSize = 76;
    static constexpr bool kMightContainReferences = true;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<Texture2D> texture;
    PPtr<Texture2D> alphaTexture;
    Rectf textureRect;
    Vector2f textureRectOffset;
    uint32_t settingsRaw;
    // x, z: pixels per unit; y, w: the pivot in texture pixels.
    Vector4f uvTransform;
    bool uvDirty;

private:
    SharedSpriteRenderData* m_SharedData;
};

// Outcome of tracing and tessellating a sprite's texture.
enum class SpriteMeshResult
{
    // Geometry (and bounds) were written.
    kGenerated,
    // No texture, a rectangle outside it, or pixels that cannot be read: the outputs are untouched.
    kNotGenerated,
    // The tessellator failed: no triangles were written.
    kTessellationFailed,
};

struct SpriteMeshRequest
{
    Texture2D* texture = nullptr;
    Rectf rect;
    Vector2f offset;
    int32_t alphaTolerance = 0;
    bool detectHoles = true;
    uint32_t extrude = 0;
    int32_t method = 1;
    // The outlines in the request are the geometry (snapping is off).
    bool isPolygon = false;
    float pixelsToUnits = 100.0f;
    // Negative: chosen from the traced area; otherwise 0 (coarse) to 1 (every corner).
    float detail = -1.0f;
};

// Traces (or takes the given polygon outlines of) the texture's rectangle and tessellates it into
// the vertex and index arrays, in local units around the pivot; bounds receive the traced area in
// pixels of the rectangle and outlines, when given, the traced outlines.
SpriteMeshResult GenerateSpriteMeshFromTexture(const SpriteMeshRequest& request, SpriteOutlineList* outlines,
                                               dynamic_array<SpriteVertex>* vertices, dynamic_array<uint16_t>* indices,
                                               Rectf* bounds, Vector4f& uvTransform);

// The whole pixels a sprite rectangle covers: false when it starts before the texture or reaches
// more than a pixel past its data size; the far edges are clamped to the texture.
bool GetPixelRectOfSprite(const Rectf& rect, int32_t textureWidth, int32_t textureHeight, int32_t& x0, int32_t& y0,
                          int32_t& x1, int32_t& y1);

// Channel bits of sprite vertices.
constexpr uint32_t kSpriteChannelPosition = 1u << 0;
constexpr uint32_t kSpriteChannelNormal = 1u << 1;
constexpr uint32_t kSpriteChannelColor = 1u << 2;
constexpr uint32_t kSpriteChannelTexCoord0 = 1u << 3;
constexpr uint32_t kSpriteChannelTangent = 1u << 7;

// The channels sprite geometry is written with for a shader asking for the requested ones:
// position, colour and first coordinates always; normal when asked; tangent only with a normal.
uint32_t GetSpriteChannelMask(uint32_t requestedChannels);

/*
 * Holds a sprite's rectangle, pivot, border and geometry, either read from storage or built from a
 * texture, and derives its bounds and texture coordinates. Reading goes through the nested
 * Transfer functions and then checks the triangles; Initialize traces a mesh or falls back to a
 * quad. Both routes leave the coordinates marked dirty for AwakeFromLoad, which has to run after
 * either. The getters rest on one distinction: m_Rect is the whole rectangle, while the render
 * data's textureRect is the part of the texture that is really used.
 */
#include "Runtime/Rendering/Sprite.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>

namespace
{
constexpr float kSpriteBoundsDepthExtent = 0.1f;
// Smaller rectangles are drawn as quads even when a tight mesh is asked for.
constexpr float kSpriteMinTightMeshSide = 32.0f;
// 16-bit indices address this many vertices.
constexpr size_t kMaxSpriteVertices = 65536;
// Mesh generation of sprites made from code: automatic detail, holes found, alpha above 0 opaque.
constexpr float kSpriteAutomaticDetail = -1.0f;

// The device size of the render data's texture; false without a texture.
bool GetDeviceTextureSize(const SpriteRenderData& renderData, float& width, float& height)
{
    // The sizes become divisors in the callers, so a texture without a positive size counts as no
    // texture. On false, width and height are left untouched.
    const Texture2D* texture = renderData.texture.Deref();
    if (texture == nullptr || texture->GetGLWidth() <= 0 || texture->GetGLHeight() <= 0)
        return false;
    width = float(texture->GetGLWidth());
    height = float(texture->GetGLHeight());
    return true;
}
}

template<class TransferFunction>
void SpriteVertex::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // Data newer than version 1 carries no coordinates, so without this the vertex would keep
    // whatever it held before the read.
    if constexpr (TransferFunction::kIsReading)
        uv = Vector2f(0.0f, 0.0f);
    transfer.Transfer(pos, "pos");
    // Only old data stores coordinates; fresh ones are computed at awake.
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.IsStoredVersion(1))
            transfer.Transfer(uv, "uv");
    }
}

template<class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(alphaTexture, "alphaTexture");
    // A remapper deals with references to other objects, and the two textures are the only ones
    // here.
    if constexpr (!TransferFunction::kIsRemapper)
    {
        // Reading overwrites the arrays and so takes them from UnshareData; writing just looks at
        // them, for which GetSharedData is enough.
        SharedSpriteRenderData& data = TransferFunction::kIsReading ? *UnshareData() : *GetSharedData();
        transfer.Transfer(data.vertices, "vertices");
        transfer.Transfer(data.indices, "indices");
        // The indices are 16 bits wide, so an odd count, such as 3 indices in 6 bytes, would leave
        // the floats that follow misaligned in the stream.
        transfer.Align();
        transfer.Transfer(textureRect, "textureRect");
        transfer.Transfer(textureRectOffset, "textureRectOffset");
        transfer.Transfer(settingsRaw, "settingsRaw");
        transfer.Transfer(uvTransform, "uvTransform");
        // The geometry has just been replaced, so coordinates computed for the old one no longer
        // fit.
        if constexpr (TransferFunction::kIsReading)
            uvDirty = true;
    }
}

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_Rect(0.0f, 0.0f, 0.0f, 0.0f),
      m_Offset(0.0f, 0.0f),
      m_Border(0.0f, 0.0f, 0.0f, 0.0f),
      m_PixelsToUnits(100.0f),
      m_Extrude(0),
      m_IsPolygon(false)
{
}

Sprite::~Sprite() = default;

int32_t Sprite::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    if constexpr (!TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_Rect, "m_Rect");
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Border, "m_Border");
        transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
        transfer.Transfer(m_Extrude, "m_Extrude");
        transfer.Transfer(m_IsPolygon, "m_IsPolygon");
        transfer.Align();
    }
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
    // The check needs both arrays complete, so it comes after m_RD. It runs on reading alone,
    // since writing and remapping leave the geometry as it is.
    if constexpr (TransferFunction::kIsReading)
        ValidateLoadedGeometry();
}

IMPLEMENT_OBJECT_TRANSFER(Sprite)

void Sprite::ValidateLoadedGeometry()
{
    // Looks at the data without unsharing it, as sound geometry needs no change. Empty arrays
    // pass, but a single index with no vertices fails, because index 0 is already beyond a count
    // of 0. The first fault found is the one reported.
    SharedSpriteRenderData& data = *m_RD.GetSharedData();
    const size_t vertexCount = data.vertices.size();
    const char* fault = nullptr;
    if (vertexCount >= kMaxSpriteVertices)
        fault = "more vertices than 16-bit indices reach";
    else if (data.indices.size() % 3 != 0)
        fault = "an index count that is not a whole number of triangles";
    else if (std::any_of(data.indices.begin(), data.indices.end(),
                         [vertexCount](uint16_t index) { return index >= vertexCount; }))
        fault = "an index beyond its vertices";
    if (fault == nullptr)
        return;
    // Logged before the arrays are cleared, so that the message gives the index count that was
    // read.
    ErrorStringF(GetInstanceID(), "Sprite '%s' has invalid geometry (%s: %zu vertices, %zu indices); it is not drawn.",
                 GetName(), fault, vertexCount, data.indices.size());
    // Both arrays go together: indices without their vertices would point at nothing.
    // SpriteRenderer::GetSpriteRenderData returns null for empty arrays, so the sprite stays
    // loaded but draws nothing.
    SharedSpriteRenderData& exclusive = *m_RD.UnshareData();
    exclusive.vertices.clear();
    exclusive.indices.clear();
}

Vector2f Sprite::GetUVPivot() const
{
    // Turns the pixel offset from the centre back into a fraction, here of the used area: an
    // offset of -16 on a width of 64 gives 0.5 - 0.25 = 0.25. An empty side has no fraction and
    // counts as centred.
    const Rectf& area = m_RD.textureRect;
    return Vector2f(area.width != 0.0f ? 0.5f + m_Offset.x / area.width : 0.5f,
                    area.height != 0.0f ? 0.5f + m_Offset.y / area.height : 0.5f);
}

void Sprite::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    m_RD.GenerateUVs(false, GetUVPivot(), m_Rect);
}

void Sprite::SetGeometry(const Rectf& rect, float pixelsToUnits, const Vector2f& pivot)
{
    m_Rect = rect;
    m_PixelsToUnits = pixelsToUnits;
    // Pixels from the centre: on a width of 100, a pivot of 0.5 gives 0 and a pivot of 0 gives
    // -50.
    m_Offset = Vector2f(rect.width * (pivot.x - 0.5f), rect.height * (pivot.y - 0.5f));
}

void Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                        uint32_t extrude, int32_t meshType, const Vector4f& border, bool isPolygon,
                        const SpriteOutlineList* outlines)
{
    const SharedTextureData* pixels = texture != nullptr ? texture->GetSharedTextureData() : nullptr;
    // Polygon sprites skip the size and pixel conditions. For the others all of them must hold, so
    // a 64 x 20 rectangle becomes a quad even when a tight mesh is asked for.
    const bool tight =
        isPolygon || (meshType == kMeshTight && rect.width >= kSpriteMinTightMeshSide &&
                      rect.height >= kSpriteMinTightMeshSide && pixels != nullptr && pixels->HasPixels());
    // Has to come before the mesh request, which reads the m_Offset computed here.
    SetGeometry(rect, pixelsToUnits, pivot);
    m_Extrude = extrude;
    m_Border = border;
    m_IsPolygon = isPolygon;
    m_RD.texture.SetInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);

    // Starting as a failure sends sprites that are not tight down the same quad path as a failed
    // trace.
    SpriteMeshResult result = SpriteMeshResult::kTessellationFailed;
    Rectf bounds(0.0f, 0.0f, rect.width, rect.height);
    if (tight)
    {
        SpriteMeshRequest request;
        request.texture = texture;
        request.rect = rect;
        request.offset = m_Offset;
        request.extrude = extrude;
        request.isPolygon = isPolygon;
        request.pixelsToUnits = pixelsToUnits;
        request.detail = kSpriteAutomaticDetail;
        // The generator gets a pointer it may write through, so it works on a copy and the
        // caller's outlines stay as they were.
        SpriteOutlineList given = outlines != nullptr ? *outlines : SpriteOutlineList();
        SharedSpriteRenderData& data = *m_RD.UnshareData();
        result =
            GenerateSpriteMeshFromTexture(request, &given, &data.vertices, &data.indices, &bounds, m_RD.uvTransform);
    }
    if (result == SpriteMeshResult::kTessellationFailed)
    {
        // A failed tessellation draws the whole rectangle rather than nothing.
        m_RD.GenerateQuad(rect, m_Offset, pixelsToUnits);
        m_RD.textureRect = rect;
        // The bit records the mesh type asked for, not the one drawn: a 16 x 16 sprite asked to be
        // tight is a quad with the bit set.
        m_RD.settingsRaw = (m_RD.settingsRaw & ~SpriteRenderData::kTightMeshBit) |
                           ((uint32_t(meshType) & 1u) ? SpriteRenderData::kTightMeshBit : 0u);
    }
    else
    {
        // The traced bounds count from the rectangle's corner, textureRect from the texture's.
        // Bounds at (4, 6) in a rectangle at (100, 50) give (104, 56), and the offset below comes
        // back to (4, 6); for a quad it is zero.
        m_RD.textureRect = Rectf(bounds.x + rect.x, bounds.y + rect.y, bounds.width, bounds.height);
        m_RD.settingsRaw |= SpriteRenderData::kTightMeshBit;
    }
    m_RD.textureRectOffset = Vector2f(m_RD.textureRect.x - rect.x, m_RD.textureRect.y - rect.y);
    m_RD.uvDirty = true;
}

AABB Sprite::GetBounds(const Vector2f& point, bool flipX, bool flipY) const
{
    const float p = m_PixelsToUnits;
    // No scale means no size: the box shrinks to the point and the divisions below are avoided.
    if (p == 0.0f)
        return AABB(Vector3f(point.x, point.y, 0.0f), Vector3f(0.0f, 0.0f, kSpriteBoundsDepthExtent));
    // A 200 pixel width at 100 pixels per unit with its pivot at the left edge has an offset of
    // -100, so left is -1 + 1 = 0 and right is 1 + 1 = 2.
    float left = -m_Rect.width / (2 * p) - m_Offset.x / p + point.x;
    float right = m_Rect.width / (2 * p) - m_Offset.x / p + point.x;
    float top = m_Rect.height / (2 * p) - m_Offset.y / p + point.y;
    float bottom = -m_Rect.height / (2 * p) - m_Offset.y / p + point.y;
    if (flipX)
    {
        // Negating swaps the roles of the edges, so the old right gives the new left: 0 and 2
        // become -2 and 0.
        const float mirroredLeft = -right;
        right = -left;
        left = mirroredLeft;
    }
    if (flipY)
    {
        const float mirroredTop = -bottom;
        bottom = -top;
        top = mirroredTop;
    }
    // A negative scale or rectangle size puts the edges in reverse order; sorting them keeps the
    // extents from going negative.
    const float minX = std::min(left, right), maxX = std::max(left, right);
    const float minY = std::min(bottom, top), maxY = std::max(bottom, top);
    return AABB(Vector3f((minX + maxX) / 2, (minY + maxY) / 2, 0.0f),
                Vector3f((maxX - minX) / 2, (maxY - minY) / 2, kSpriteBoundsDepthExtent));
}

Vector4f Sprite::GetPadding() const
{
    const Rectf& q = m_RD.textureRect;
    const Vector2f& d = m_RD.textureRectOffset;
    // A 64 pixel wide rectangle whose used area is 40 wide and starts at 10 has 10 on the left and
    // 64 - 50 = 14 on the right.
    return Vector4f(d.x, d.y, m_Rect.width - (d.x + q.width), m_Rect.height - (d.y + q.height));
}

Vector4f Sprite::GetOuterUV() const
{
    float w = 0.0f, h = 0.0f;
    if (!GetDeviceTextureSize(m_RD, w, h))
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Rectf& q = m_RD.textureRect;
    return Vector4f(q.x / w, q.y / h, (q.x + q.width) / w, (q.y + q.height) / h);
}

Vector4f Sprite::GetInnerUV() const
{
    float w = 0.0f, h = 0.0f;
    if (!GetDeviceTextureSize(m_RD, w, h))
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const Rectf& q = m_RD.textureRect;
    const Vector2f& d = m_RD.textureRectOffset;
    const Vector4f& b = m_Border;
    // The border is measured from the whole rectangle, but part of it may lie in the trimmed
    // margin. With a left border of 12 and a margin of 4, the inner area starts 12 - 4 = 8 pixels
    // into the used one; right and top work the same way from their own margins.
    const float rightPadding = m_Rect.width - (d.x + q.width);
    const float topPadding = m_Rect.height - (d.y + q.height);
    return Vector4f((q.x + b.x - d.x) / w, (q.y + b.y - d.y) / h, (q.x + q.width - (b.z - rightPadding)) / w,
                    (q.y + q.height - (b.w - topPadding)) / h);
}

void InvalidateAllSpriteUVs()
{
    dynamic_array<Object*> sprites(MemoryLabel::TempAlloc);
    FindObjectsOfClass(Sprite::kClassID, sprites, FoundObjectOrder::kUnsorted);
    for (Object* sprite : sprites)
        static_cast<Sprite*>(sprite)->GetRenderData().uvDirty = true;
}

/*
 * Builds a sprite's quad and its texture coordinates on geometry that draws may share.
 * GenerateQuad and GenerateUVs call UnshareData before writing, so other holders keep the geometry
 * they had. GenerateQuad also sets uvTransform, which ComputeUVs uses to map local positions back
 * to texture pixels.
 */
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

namespace
{
// The rotation field has four bits and can hold up to 15; above this value ComputeUVs leaves the
// coordinates alone.
constexpr uint32_t kMaxPackingRotation = 4;
}

SpriteRenderData::SpriteRenderData()
    : textureRect(0.0f, 0.0f, 0.0f, 0.0f),
      textureRectOffset(0.0f, 0.0f),
      settingsRaw(0),
      uvTransform(1.0f, 0.0f, 1.0f, 0.0f),
      uvDirty(true),
      m_SharedData(KS_NEW(SharedSpriteRenderData, MemoryLabel::Sprites)())
{
}

SpriteRenderData::~SpriteRenderData()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release(MemoryLabel::Sprites);
}

SharedSpriteRenderData* SpriteRenderData::GetSharedData()
{
    if (m_SharedData == nullptr)
        m_SharedData = KS_NEW(SharedSpriteRenderData, MemoryLabel::Sprites)();
    return m_SharedData;
}

SharedSpriteRenderData* SpriteRenderData::UnshareData()
{
    GetSharedData();
    if (!m_SharedData->IsUnique())
    {
        SharedSpriteRenderData* copy = KS_NEW(SharedSpriteRenderData, MemoryLabel::Sprites)(*m_SharedData);
        // Released only after the copy is made, since this reference keeps the source alive if the
        // other holders let go meanwhile.
        m_SharedData->Release(MemoryLabel::Sprites);
        m_SharedData = copy;
    }
    return m_SharedData;
}

void SpriteRenderData::GenerateQuad(const Rectf& rect, const Vector2f& offset, float pixelsToUnits)
{
    SharedSpriteRenderData& data = *UnshareData();
    uvTransform =
        Vector4f(pixelsToUnits, rect.x + rect.width / 2 + offset.x, pixelsToUnits, rect.y + rect.height / 2 + offset.y);
    const float hw = rect.width / 2, hh = rect.height / 2, p = pixelsToUnits;
    const float corners[4][2] = {{-hw, hh}, {hw, hh}, {-hw, -hh}, {hw, -hh}};
    data.vertices.resize_uninitialized(4);
    for (size_t i = 0; i < 4; ++i)
    {
        data.vertices[i].pos = Vector3f((corners[i][0] - offset.x) / p, (corners[i][1] - offset.y) / p, 0.0f);
        data.vertices[i].uv = Vector2f(0.0f, 0.0f);
    }
    // Both triangles share the diagonal 1-2 and wind the same way.
    const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
    data.indices.assign(quad, quad + 6);
}

void SpriteRenderData::GenerateUVs(bool force, const Vector2f& pivot, const Rectf& rect)
{
    if (!uvDirty && !force)
        return;
    // The dirty flag stays set, so a later call tries again once the texture resolves.
    if (texture.Deref() == nullptr)
        return;
    UnshareData();
    ComputeUVs(pivot, rect);
    uvDirty = false;
}

void SpriteRenderData::ComputeUVs(const Vector2f& pivot, const Rectf& rect)
{
    const Texture2D* source = texture.Deref();
    const uint32_t rotation = GetPackingRotation();
    if (source == nullptr || rotation > kMaxPackingRotation)
        return;
    const float width = float(source->GetGLWidth());
    const float height = float(source->GetGLHeight());
    if (width <= 0.0f || height <= 0.0f)
        return;
    const Vector4f& t = uvTransform;
    const Rectf& q = textureRect;
    const Vector2f& d = textureRectOffset;
    // The far edges of the covered area in texture pixels; minus the covered size, the near ones.
    const float farX = d.x + q.width + t.y - rect.width * pivot.x;
    const float farY = d.y + q.height + t.w - rect.height * pivot.y;
    for (SpriteVertex& vertex : m_SharedData->vertices)
    {
        const float sx = vertex.pos.x * t.x + t.y;
        const float sy = vertex.pos.y * t.z + t.w;
        // Reflects about the middle of the covered area: with edges at 10 and 42, pixel 12 maps to
        // 42 + 10 - 12 = 40.
        const float mirroredX = farX + (farX - q.width) - sx;
        const float mirroredY = farY + (farY - q.height) - sy;
        switch (rotation)
        {
        case 0: vertex.uv = Vector2f(sx / width, sy / height); break;
        case 1: vertex.uv = Vector2f(mirroredX / width, sy / height); break;
        case 2: vertex.uv = Vector2f(sx / width, mirroredY / height); break;
        case 3: vertex.uv = Vector2f(mirroredX / width, mirroredY / height); break;
        // Only rotation 4 gets here. It swaps the axes: the vertex's y picks the texture's x.
        default: vertex.uv = Vector2f((vertex.pos.y * t.x + t.y) / width, (vertex.pos.x * t.z + t.w) / height); break;
        }
    }
}

uint32_t GetSpriteChannelMask(uint32_t requestedChannels)
{
    // A request for tangents alone (0x80) yields 0x0D; normals and tangents (0x82) yield 0x8F.
    uint32_t channels = (requestedChannels & (kSpriteChannelNormal | kSpriteChannelTangent)) | kSpriteChannelPosition |
                        kSpriteChannelColor | kSpriteChannelTexCoord0;
    // The vertex writer writes a tangent only after a normal: without one the stride and the
    // declaration must not count a tangent either.
    if ((channels & kSpriteChannelNormal) == 0)
        channels &= ~kSpriteChannelTangent;
    return channels;
}

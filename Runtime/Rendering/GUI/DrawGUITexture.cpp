/*
 * Draws a texture as a screen-space quad or nine-cell grid through the device's dynamic vertex
 * buffer. The full DrawGUITexture overload builds the geometry on the stack, copies it into a
 * buffer chunk, releases the chunk, puts the texture on the material and then draws the chunk once
 * per usable pass. The shorter overloads forward to it with the whole texture as source. The
 * default material is shared by the callers that pass none and is remembered between calls by
 * instance ID.
 */
#include "Runtime/Rendering/GUI/DrawGUITexture.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/GUI/GUITextureShader.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/ScreenQuadVertex.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstring>

namespace
{
// Hidden, never saved, never unloaded automatically.
constexpr int32_t kGUITextureMaterialHideFlags = 61;
constexpr int32_t kTextureDimension2D = 2;
// An instance ID instead of a pointer: once the material is destroyed the ID no longer resolves,
// and GetGUITextureMaterial makes a new one instead of using a dangling pointer.
int32_t gGUITextureMaterial = 0;

Shader* FindGUITextureShader()
{
    // The built-in resource is preferred; the engine's own shader text is used when that lookup
    // finds nothing.
    if (Object* builtin = GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-GUITexture.shader"))
        return static_cast<Shader*>(builtin);
    return GetEngineShader(kScreenTextureShaderSource);
}

bool IsPowerOfTwo(int32_t value)
{
    // Subtracting 1 flips the lowest set bit and those below it, so one set bit leaves nothing: 8
    // & 7 is 0, while 6 & 5 is 4. Zero and negative values are refused first.
    return value > 0 && (value & (value - 1)) == 0;
}

// Data size over stored size at the mip offset; 1 when the stored size is below one texel there.
float PaddingScale(int32_t dataSize, int32_t storedSize, int32_t shift)
{
    // Both sizes are shifted before dividing: 100 stored in 128 at shift 1 gives 50 / 64 =
    // 0.78125. At shift 8 the stored size becomes 0, and the test below avoids dividing by it.
    const int32_t stored = storedSize >> shift;
    return stored < 1 ? 1.0f : static_cast<float>(dataSize >> shift) / static_cast<float>(stored);
}

void WriteVertex(ScreenQuadVertex& vertex, float x, float y, float u, float v, ColorRGBA32 color)
{
    vertex = ScreenQuadVertex{x, y, 0.0f, color, u, v};
}
}

void BuildGUITextureGeometry(const Rectf& screenRect, int32_t textureWidth, int32_t textureHeight,
                             const Rectf& sourceRect, int32_t leftBorder, int32_t rightBorder, int32_t topBorder,
                             int32_t bottomBorder, ColorRGBA32 color, GUITextureGeometry& geometry)
{
    // The edges are rounded, not the size, so rectangles that share an edge still meet after
    // snapping. With x 10.4 and width 5.3 the edges are 10 and 16, which makes the drawn width 6.
    const float x0 = static_cast<float>(FloorfToInt(screenRect.x + 0.5f));
    const float x1 = static_cast<float>(FloorfToInt(screenRect.x + screenRect.width + 0.5f));
    const float yTop = static_cast<float>(FloorfToInt(screenRect.y + 0.5f));
    const float yBottom = static_cast<float>(FloorfToInt(screenRect.y + screenRect.height + 0.5f));
    const float uMin = sourceRect.x, uMax = sourceRect.x + sourceRect.width;
    const float vMin = sourceRect.y, vMax = sourceRect.y + sourceRect.height;
    // One non-zero border is enough to take the grid path; the zero borders then give cells
    // without area.
    if (leftBorder == 0 && rightBorder == 0 && topBorder == 0 && bottomBorder == 0)
    {
        geometry.vertexCount = 4;
        geometry.indexCount = 6;
        WriteVertex(geometry.vertices[0], x0, yBottom, uMin, vMin, color);
        WriteVertex(geometry.vertices[1], x1, yBottom, uMax, vMin, color);
        WriteVertex(geometry.vertices[2], x0, yTop, uMin, vMax, color);
        WriteVertex(geometry.vertices[3], x1, yTop, uMax, vMax, color);
        // The two triangles share the edge between vertices 1 and 2 and wind the same way as the
        // grid cells below.
        const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
        memcpy(geometry.indices, indices, sizeof(indices));
        return;
    }
    // Four columns by four rows of vertices (row r, column c at 4r + c) and the nine cells between.
    const float width = static_cast<float>(textureWidth), height = static_cast<float>(textureHeight);
    const float left = static_cast<float>(leftBorder), right = static_cast<float>(rightBorder);
    const float top = static_cast<float>(topBorder), bottom = static_cast<float>(bottomBorder);
    // A border counts one screen pixel per texture pixel but is divided by the texture size for u
    // and v. With x0 at 100, a left border of 8 and a 64 pixel wide texture, the second column
    // lies at x 108 and u uMin + 0.125.
    const float xs[4] = {x0, x0 + left, x1 - right, x1};
    const float us[4] = {uMin, uMin + left / width, uMax - right / width, uMax};
    // Rows run from y + height back to y, so the bottom border is subtracted and the top one
    // added: y 0, height 100, bottom 10 and top 20 give 100, 90, 20, 0. The entries of vs must
    // keep this row order.
    const float ys[4] = {yBottom, yBottom - bottom, yTop + top, yTop};
    const float vs[4] = {vMin, vMin + bottom / height, vMax - top / height, vMax};
    geometry.vertexCount = 16;
    geometry.indexCount = 54;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            WriteVertex(geometry.vertices[4 * r + c], xs[c], ys[r], us[c], vs[r], color);
    }
    uint16_t* index = geometry.indices;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            // The vertex at the cell's lowest row and column; i + 4 is the same column in the next
            // row. For r 1 and c 2, i is 6 and the cell is 6, 10, 7, 7, 10, 11. Nine cells of six
            // fill the 54 indices.
            const uint16_t i = static_cast<uint16_t>(4 * r + c);
            const uint16_t cell[6] = {
                i, uint16_t(i + 4), uint16_t(i + 1), uint16_t(i + 1), uint16_t(i + 4), uint16_t(i + 5)};
            memcpy(index, cell, sizeof(cell));
            index += 6;
        }
    }
}

Material* GetGUITextureMaterial()
{
    if (Object* cached = InstanceIDToObject(gGUITextureMaterial))
        return static_cast<Material*>(cached);
    const Shader* shader = FindGUITextureShader();
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateNew(shader->GetInstanceID(), kGUITextureMaterialHideFlags);
    if (material == nullptr)
        return nullptr;
    // Stored only after creation succeeded, so a failed attempt is repeated on the next call.
    gGUITextureMaterial = material->GetInstanceID();
    return material;
}

void SetGUITextureMainTex(ShaderPropertySheet& sheet, Texture* texture)
{
    const FastPropertyName mainTex(FastPropertyName::LookupOrRegister("_MainTex"));
    sheet.SetTexture(mainTex, texture);
    if (!sheet.HasProperty(mainTex))
        return;
    Vector2f scale(1.0f, 1.0f);
    if (texture != nullptr && texture->GetDimension() == kTextureDimension2D)
    {
        const int32_t width = texture->GetDataWidth(), height = texture->GetDataHeight();
        const int32_t storedWidth = texture->GetGLWidth(), storedHeight = texture->GetGLHeight();
        // A power-of-two texture, or one stored at exactly its data size, keeps scale 1. Data of
        // 100 x 60 stored as 128 x 64 gets 0.78125 x 0.9375 at shift 0, which keeps sampling off
        // the padding.
        const bool padded =
            (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) && (storedWidth != width || storedHeight != height);
        if (padded)
        {
            // The texture limit counts only for textures with mip maps; others are measured at
            // full size.
            const int32_t shift = texture->HasMipMap() ? GetMasterTextureLimit() : 0;
            scale = Vector2f(PaddingScale(width, storedWidth, shift), PaddingScale(height, storedHeight, shift));
        }
    }
    // Written even when the scale is 1, since the sheet may still hold the scale of a padded
    // texture set before.
    sheet.SetTextureScaleAndOffset(mainTex, scale, Vector2f(0.0f, 0.0f));
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t leftBorder,
                    int32_t rightBorder, int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color, Material* material)
{
    // Checked before anything else because the texture's size is read below.
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    GfxDevice* device = GetGfxDevice();
    DynamicVBO* buffer = device != nullptr ? device->GetDynamicVBO() : nullptr;
    if (material == nullptr)
        material = GetGUITextureMaterial();
    if (buffer == nullptr || material == nullptr)
        return;

    GUITextureGeometry geometry;
    BuildGUITextureGeometry(screenRect, texture->GetDataWidth(), texture->GetDataHeight(), sourceRect, leftBorder,
                            rightBorder, topBorder, bottomBorder, color, geometry);
    DynamicVBOChunkHandle chunk;
    // Without a chunk nothing is drawn, and the material is left untouched.
    if (!buffer->GetChunk(sizeof(ScreenQuadVertex), geometry.vertexCount, geometry.indexCount, kPrimitiveTriangles,
                          chunk))
        return;
    memcpy(chunk.vertexPointer, geometry.vertices, geometry.vertexCount * sizeof(ScreenQuadVertex));
    memcpy(chunk.indexPointer, geometry.indices, geometry.indexCount * sizeof(uint16_t));
    // The copies must be finished before the release, and the release comes before the draws that
    // read the chunk.
    buffer->ReleaseChunk(chunk, geometry.vertexCount, geometry.indexCount);

    // This changes the material's own properties, so a material passed in keeps the texture after
    // the call. It has to precede SetPass, which applies the material for drawing.
    SetGUITextureMainTex(material->GetWritableProperties(), texture);
    const int32_t passCount = material->GetPassCount();
    for (int32_t pass = 0; pass < passCount; ++pass)
    {
        // A pass that yields no channels is skipped; the remaining passes still draw the same
        // chunk.
        if (const ShaderChannelAssignments* channels = material->SetPass(pass, GetGlobalShaderState()))
            DrawScreenQuadChunk(*device, chunk, *channels, nullptr, 0);
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t leftBorder, int32_t rightBorder,
                    int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), leftBorder, rightBorder, topBorder, bottomBorder,
                   color, material);
}

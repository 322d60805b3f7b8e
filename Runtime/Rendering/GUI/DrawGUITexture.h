#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/Rendering/ScreenQuadVertex.h"

#include <cstdint>

class Material;
class ShaderPropertySheet;
class Texture;

// Draws the source rectangle of the texture (texture coordinates) into the screen rectangle
// (pixels, edges snapped to whole pixels) with the material, or the default GUI texture material
// when it is null. Non-zero borders (pixels of the texture) keep the corners at their size and
// stretch the edges and centre: a nine-slice grid. The rectangle's y edge takes the source's
// bottom row.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t leftBorder,
                    int32_t rightBorder, int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color,
                    Material* material);
// The whole texture, without borders or with them.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t leftBorder, int32_t rightBorder,
                    int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color, Material* material);

// What DrawGUITexture draws: 4 vertices and 6 indices without borders, 16 and 54 with them
// (triangles, z 0, the given colour).
struct GUITextureGeometry
{
    ScreenQuadVertex vertices[16];
    uint16_t indices[54];
    uint32_t vertexCount;
    uint32_t indexCount;
};
void BuildGUITextureGeometry(const Rectf& screenRect, int32_t textureWidth, int32_t textureHeight,
                             const Rectf& sourceRect, int32_t leftBorder, int32_t rightBorder, int32_t topBorder,
                             int32_t bottomBorder, ColorRGBA32 color, GUITextureGeometry& geometry);

// The material GUI textures draw with by default, made on first use (hidden, never saved); null
// when no shader for it exists.
Material* GetGUITextureMaterial();
// Sets "_MainTex" to the texture; a padded non-power-of-two 2D texture gets the scale that maps
// the data into its stored size.
void SetGUITextureMainTex(ShaderPropertySheet& sheet, Texture* texture);

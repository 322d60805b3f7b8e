#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Sprite.h"

#include <cstddef>

class SharedSpriteRenderData;
struct ShaderChannelAssignments;
struct SpriteBatchNode;

// Draws its sprite, tinted and optionally mirrored, by writing the sprite's geometry into the
// device's dynamic buffer at every draw (no mesh of its own). The sprite's texture reaches the
// shader through the renderer's own property sheet.
//
// Serialized: the renderer part, then "m_Sprite", "m_Color", "m_FlipX", "m_FlipY".
class SpriteRenderer : public Renderer
{
public:
    typedef Renderer Super;
    static constexpr int32_t kClassID = 212;
    static constexpr char kClassName[] = "SpriteRenderer";

    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SpriteRenderer() override;

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()
    void AwakeFromLoad(int32_t mode) override;
    // One material: the default sprite material.
    void Reset() override;
    // Sprites are drawn only with the vertex channels of the pass applied for them (below): the
    // vertex layout written follows what the shader reads.
    void Render(int) override {}
    // Draws material 0 in the renderer's local space (the loop has set the world matrix); later
    // materials only warn.
    void RenderWithChannels(int materialIndex, const ShaderChannelAssignments& assignments) override;
    // Draws consecutive batchable sprite draws together, in world space.
    static void RenderMultiple(const SpriteBatchNode* nodes, size_t count, const ShaderChannelAssignments& assignments);
    // The batch renderer's run of sprite draws (one pass state, equal texture properties), drawn as above.
    bool RenderMultiple(const BatchRendererInstance* instances, size_t count,
                        const ShaderChannelAssignments& assignments) override;
    bool CanBatch() const override { return true; }
    // The sprite's rectangle, mirrored as the renderer is; empty without a sprite.
    void UpdateLocalAABB() override;
    // The renderer's, reporting non-uniform scale (a mirror never flips the winding), with the
    // exact box of the transformed corners.
    void UpdateTransformInfo() override;

    // The class's start-up and clean-up: the default material after graphics start, and the fit
    // rect transforms ask sprite renderers for.
    static void InitializeClass();
    static void CleanupClass();
    // The built-in "Sprites-Default.mat" (null until graphics have started).
    static Material* GetDefaultSpriteMaterial();
    // The material new sprite renderers start with: set at graphics start-up, and by a tool that
    // lays out data without graphics, so that a renderer made there names the stored one.
    static void SetDefaultSpriteMaterial(int32_t materialInstanceID);

    // The sprite by instance ID (0: none); refreshes the texture properties.
    void SetSprite(int32_t spriteInstanceID);
    const PPtr<Sprite>& GetSprite() const { return m_Sprite; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    bool GetFlipX() const { return m_FlipX; }
    bool GetFlipY() const { return m_FlipY; }
    void SetFlipX(bool flip);
    void SetFlipY(bool flip);

    // The sprite's geometry with a reference taken (released with the "Sprites" label), or null
    // without a sprite or geometry.
    SharedSpriteRenderData* GetSpriteRenderData() const;

private:
    // Writes the sprite's texture properties and the alpha-texture keyword of the materials.
    void UpdateSpriteProperties();

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color;
    bool m_FlipX;
    bool m_FlipY;
};

// "_MainTex", "_MainTex_TexelSize" and (when the alpha texture resolves) "_AlphaTex" of the render
// data into the sheet.
void SetSpriteTextureProperties(ShaderPropertySheet& sheet, const SpriteRenderData& renderData);

#pragma once

#include "ScriptAPI/Math/Rect.h"
#include "UISystem/Images/MaskedGraphic.h"

namespace KestrumEngine
{
class Texture;
}

// Draws any texture, or the part of it a region of normalised coordinates gives, as one quad over
// the graphic's pixel-adjusted rect; no sprite or atlas needed.
class RawImage : public MaskedGraphic
{
    CORVANE_CLASS(RawImage, MaskedGraphic)

    RawImage();

    // The display texture; else the material's main texture; else the shared white texture.
    KestrumEngine::Texture* get_mainTexture() override;
    KestrumEngine::Texture* get_displayTexture() { return m_DisplayTexture; }
    // Another texture marks the vertices and the material.
    void set_displayTexture(KestrumEngine::Texture* value);
    KestrumEngine::Rect get_textureRegion() { return m_TextureRegion; }
    // Another region marks the vertices.
    void set_textureRegion(KestrumEngine::Rect value);
    // Collapses the anchors and sizes the rect to the texture's pixels inside the region.
    void SetNativeSize() override { SizeToTexture(); }
    void SizeToTexture();

    void OnPopulateMesh(VertexHelper* vertices) override;
    using Graphic::OnPopulateMesh;

    KestrumEngine::Texture* m_DisplayTexture = nullptr;
    KestrumEngine::Rect m_TextureRegion{0.0f, 0.0f, 1.0f, 1.0f};
};

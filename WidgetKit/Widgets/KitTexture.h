#pragma once

#include "WidgetKit/Widgets/KitBasicSprite.h"

// A widget that draws a whole texture, or the part of it its UV rectangle names.
class KitTexture : public KitBasicSprite
{
    CORVANE_CLASS(KitTexture, KitBasicSprite)

    KestrumEngine::Texture* get_mainTexture() override;
    void set_mainTexture(KestrumEngine::Texture* value);
    KestrumEngine::Material* get_material() override { return drawMaterial; }
    void set_material(KestrumEngine::Material* value);
    KestrumEngine::Shader* get_shader() override;
    void FillGeometry(Positions* positions, UVs* uvs, Colours* colours) override;

    KestrumEngine::Texture* shownTexture = nullptr;
    KestrumEngine::Material* drawMaterial = nullptr;
    KestrumEngine::Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

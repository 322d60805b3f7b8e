#pragma once

#include "WidgetKit/Kernel/KitWidget.h"

namespace KestrumEngine
{
class Material;
class Shader;
class Texture;
}

namespace kestrum::test
{
// A widget of one quad over its rectangle, drawn with whatever material, texture and shader the
// test gives it (the shader defaults to the material's).
class KitTestQuad : public KitWidget
{
    CORVANE_CLASS(KitTestQuad, KitWidget)

    KestrumEngine::Material* get_material() override { return drawMaterial; }
    KestrumEngine::Texture* get_mainTexture() override { return drawTexture; }
    KestrumEngine::Shader* get_shader() override;
    void FillGeometry(KitGrowableList<KestrumEngine::Vector3>* positions, KitGrowableList<KestrumEngine::Vector2>* uvs,
                      KitGrowableList<KestrumEngine::Color32>* colours) override;

    // As a sprite changes its material: it leaves its panel and joins it again.
    void SetMaterial(KestrumEngine::Material* material);

    KestrumEngine::Material* drawMaterial = nullptr;
    KestrumEngine::Texture* drawTexture = nullptr;
    KestrumEngine::Shader* drawShader = nullptr;
    // Extra quads beyond the first, all over the same rectangle.
    int32_t extraQuads = 0;
};
}

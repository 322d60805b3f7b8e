#pragma once

#include "WidgetKit/Kernel/KitWidget.h"

namespace KestrumEngine
{
class Material;
class Shader;
class Texture;
}

namespace Showcase
{
// A kit widget that draws a texture over its whole rectangle, tinted by its colour: its own
// texture, else its material's. Without a material its draw call takes the kit's default shader,
// found by name. The least picture the sample's kit panel shows.
class KitPicture : public KitWidget
{
    CORVANE_CLASS(KitPicture, KitWidget)

    KestrumEngine::Material* get_material() override { return material; }
    KestrumEngine::Texture* get_mainTexture() override;
    KestrumEngine::Shader* get_shader() override;
    void FillGeometry(KitGrowableList<KestrumEngine::Vector3>* positions, KitGrowableList<KestrumEngine::Vector2>* uvs,
                      KitGrowableList<KestrumEngine::Color32>* colours) override;

    KestrumEngine::Material* material = nullptr;
    KestrumEngine::Texture* texture = nullptr;

private:
    // The kit's default shader, found by name in the data folder's shader table on first use.
    KestrumEngine::Shader* defaultShader = nullptr;
};
}

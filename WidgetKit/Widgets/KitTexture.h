#pragma once

#include "ScriptAPI/Math/Vector4.h"
#include "WidgetKit/Widgets/KitBasicSprite.h"

#include <cstdint>

// A widget that draws a whole texture, or the part of it its source rectangle names, with an
// optional border for nine-slice drawing and a mode that letterboxes the texture inside the widget
// keeping its aspect. A texture or shader change on a draw call that holds this widget alone is
// made on the draw call in place; every other change makes the widget rejoin its panel.
class KitTexture : public KitBasicSprite
{
    CORVANE_CLASS(KitTexture, KitBasicSprite)

    // The shader the kit's material uses when neither a shader nor a material is given.
    static constexpr char kDefaultShaderName[] = "Kit/Tinted";
    // A shader whose name holds this draws premultiplied colours.
    static constexpr char kPremultipliedMarker[] = "Premultiplied";

    // The texture, else the material's main texture.
    KestrumEngine::Texture* get_mainTexture() override;
    void set_mainTexture(KestrumEngine::Texture* value) override;
    KestrumEngine::Material* get_material() override { return material; }
    void set_material(KestrumEngine::Material* value) override;
    // The material's shader, else the own shader (the kit's default found by name when none).
    KestrumEngine::Shader* get_shader() override;
    void set_shader(KestrumEngine::Shader* value) override;
    bool get_usesPremultipliedAlpha() override;
    KestrumEngine::Vector4 get_borderInsets() override { return borderInsets; }
    void set_borderInsets(KestrumEngine::Vector4 value);
    KestrumEngine::Rect get_sourceRect() { return sourceRect; }
    void set_sourceRect(KestrumEngine::Rect value);
    bool get_keepTextureAspect() { return keepTextureAspect; }
    void set_keepTextureAspect(bool value);

    KestrumEngine::Vector4 DrawRect() override;
    // Whole pixels, and the texture's size rounded up to even.
    void SnapToPixels() override;
    // Keeps the texture's aspect by narrowing the drawn fraction of the widget.
    void OnFrame() override;
    void FillGeometry(Positions* positions, UVs* uvs, Colours* colours) override;

    KestrumEngine::Rect sourceRect{0.0f, 0.0f, 1.0f, 1.0f};
    KestrumEngine::Texture* texture = nullptr;
    KestrumEngine::Material* material = nullptr;
    KestrumEngine::Shader* shader = nullptr;
    KestrumEngine::Vector4 borderInsets{0.0f, 0.0f, 0.0f, 0.0f};
    bool keepTextureAspect = false;
    // -1 not yet known, 0 no, 1 yes.
    int32_t premultipliedState = -1;

private:
    bool DrawsAlone();
    void RejoinPanel();
};

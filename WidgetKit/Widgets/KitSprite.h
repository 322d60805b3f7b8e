#pragma once

#include "Platform/Corvane/String.h"
#include "WidgetKit/Widgets/KitBasicSprite.h"
#include "WidgetKit/Widgets/KitSpriteFrame.h"

class KitAtlas;

// A sprite widget that draws one named sprite of an atlas.
class KitSprite : public KitBasicSprite
{
    CORVANE_CLASS(KitSprite, KitBasicSprite)

    static constexpr char kEmptyFirstSprite[] = " has an unnamed first sprite";

    KitAtlas* get_sourceAtlas() { return sourceAtlas; }
    void set_sourceAtlas(KitAtlas* value);
    corvane::String* get_shownSpriteName() { return shownSpriteName; }
    void set_shownSpriteName(corvane::String* value);
    KitSpriteData* GetSpriteData();

    KestrumEngine::Material* get_material() override;
    KestrumEngine::Texture* get_mainTexture() override;
    KestrumEngine::Shader* get_shader() override;
    bool get_usesPremultipliedAlpha() override;
    float get_pixelScale() override;
    // The sprite's nine-slice edges: left, bottom, right, top.
    KestrumEngine::Vector4 get_borderInsets() override;
    void FillGeometry(Positions* positions, UVs* uvs, Colours* colours) override;

    KitAtlas* sourceAtlas = nullptr;
    corvane::String* shownSpriteName = nullptr;
    KitSpriteData* spriteCache = nullptr;
    bool spriteChosen = false;
};

#pragma once

#include "Platform/Corvane/String.h"
#include "WidgetKit/Kernel/KitSpriteFrame.h"
#include "WidgetKit/Widgets/KitBasicSprite.h"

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
    // Takes the frame as the resolved one and its name; without one, keeps the old frame's name.
    void AssignFrame(KitSpriteFrame* frame);
    bool HasFrame() { return GetSpriteData() != nullptr; }

    // The sheet and frame names of the flip-book and the frame assigner.
    KitAtlas* get_sheet() { return sourceAtlas; }
    void set_sheet(KitAtlas* value) { set_sourceAtlas(value); }
    corvane::String* get_frameName() { return shownSpriteName; }
    void set_frameName(corvane::String* value) { set_shownSpriteName(value); }
    KitSpriteFrame* ResolveFrame() { return GetSpriteData(); }

    // Obsolete form of centerType, kept with its message.
    bool get_fillCenter() { return centerType != 0; }
    void set_fillCenter(bool value);

    KestrumEngine::Material* get_material() override;
    KestrumEngine::Texture* get_mainTexture() override;
    KestrumEngine::Shader* get_shader() override;
    bool get_usesPremultipliedAlpha() override;
    float get_pixelScale() override;
    // The sprite's nine-slice edges: left, bottom, right, top.
    KestrumEngine::Vector4 get_borderInsets() override;
    // Sliced sprites are at least their borders and trim wide, rounded up to even.
    int32_t get_minimumWidth() override;
    int32_t get_minimumHeight() override;
    // The trim the packer cut off is left out of the drawn part.
    KestrumEngine::Vector4 DrawRect() override;
    // Also sizes a whole or filled sprite, or a sliced one without borders, to its frame's pixels.
    void SnapToPixels() override;
    void OnSetup() override;
    void OnFrame() override;
    void FillGeometry(Positions* positions, UVs* uvs, Colours* colours) override;

    KitAtlas* sourceAtlas = nullptr;
    corvane::String* shownSpriteName = nullptr;
    // Older sprites asked for their centre with this flag; one that did not draws none.
    bool legacySolidCentre = true;
    KitSpriteData* spriteCache = nullptr;
    bool spriteChosen = false;

private:
    // The larger of the basic minimum and the borders and trim along the axis, rounded up to even.
    int32_t BorderedMinimum(int32_t basic, bool vertical);
};

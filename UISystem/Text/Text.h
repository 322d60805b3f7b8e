#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/Images/MaskedGraphic.h"
#include "UISystem/Layout/LayoutInterfaces.h"

#include <cstdint>

namespace KestrumEngine
{
class Font;
class TextGenerator;
struct TextGenerationSettings;
}
class FontSettingsRecord;

// The UI graphic that draws a string with a font: the engine's text generator lays it out in the
// text's rect by its font settings, and the glyph quads are placed relative to the alignment's
// point, snapped to pixels on a pixel-perfect canvas. It lays itself out again when its dynamic
// font's glyph texture is rebuilt.
class Text : public MaskedGraphic, public ILayoutElement
{
    CORVANE_CLASS(Text, MaskedGraphic)

    Text();

    virtual corvane::String* get_text() { return m_Text; }
    // Null or empty stores the empty text (vertices only: the size query of an empty text does not
    // change); another text also marks the layout.
    virtual void set_text(corvane::String* value);
    KestrumEngine::Font* get_font();
    // Moves the text's watch to the new font.
    void set_font(KestrumEngine::Font* value);
    int32_t get_fontSize();
    void set_fontSize(int32_t value);
    int32_t get_fontStyle();
    void set_fontStyle(int32_t value);
    // A text anchor: 0 upper left, 4 middle centre, 8 lower right.
    int32_t get_alignment();
    void set_alignment(int32_t value);
    bool get_supportRichText();
    void set_supportRichText(bool value);
    float get_lineSpacing();
    void set_lineSpacing(float value);
    // Whether the text shrinks to fit its rect (between the font settings' smallest and largest size).
    bool get_resizeTextForBestFit();
    void set_resizeTextForBestFit(bool value);
    int32_t get_bestFitMinSize();
    void set_bestFitMinSize(int32_t value);
    int32_t get_bestFitMaxSize();
    void set_bestFitMaxSize(int32_t value);
    // 0 wraps, 1 overflows.
    int32_t get_widthOverflow();
    void set_widthOverflow(int32_t value);
    // 0 truncates, 1 overflows.
    int32_t get_heightOverflow();
    void set_heightOverflow(int32_t value);
    bool get_alignToGlyphBounds();
    // Moves the glyphs only: the vertices, not the layout.
    void set_alignToGlyphBounds(bool value);
    FontSettingsRecord* get_fontData() { return m_FontData; }

    // Layout: the generator's preferred size of the string, in canvas units; no minimum or stretch.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float get_minWidth() override { return 0.0f; }
    float get_preferredWidth() override;
    float get_flexibleWidth() override { return -1.0f; }
    float get_minHeight() override { return 0.0f; }
    // Wrapped at the rect's width.
    float get_preferredHeight() override;
    float get_flexibleHeight() override { return -1.0f; }
    int32_t get_layoutPriority() override { return 0; }

    // The drawing generator and the size-query one, made on first use.
    KestrumEngine::TextGenerator* get_cachedTextGenerator();
    KestrumEngine::TextGenerator* get_cachedTextGeneratorForLayout();
    // Generator units per canvas unit: the canvas's scale for a dynamic font (or none), the
    // ratio of the font's own size to the text's for a bitmap font.
    float get_pixelsPerUnit();
    KestrumEngine::TextGenerationSettings GetGenerationSettings(KestrumEngine::Vector2 extents);
    // The point of the rect an anchor aligns to, (0, 0) lower left to (1, 1) upper right.
    static KestrumEngine::Vector2 GetTextAnchorPivot(int32_t anchor);

    // The font's glyph texture while there is one.
    KestrumEngine::Texture* get_mainTexture() override;
    // A text without a font builds no geometry.
    void UpdateGeometry() override;
    void OnPopulateMesh(VertexHelper* vertices) override;
    using Graphic::OnPopulateMesh;

    void OnEnable() override;
    void OnDisable() override;
    // The generators' engine sides go with the text, not whenever the collector finds them.
    void OnDestroy() override;
    // The font's glyph texture was rebuilt: lay out again, at once inside a rebuild pass, else on
    // the next one.
    void OnFontTextureRebuilt();

    FontSettingsRecord* m_FontData = nullptr;
    corvane::String* m_Text = nullptr;
    KestrumEngine::TextGenerator* m_TextCache = nullptr;
    KestrumEngine::TextGenerator* m_TextCacheForLayout = nullptr;
    // Set while this text builds its mesh: the generator itself may rebuild the font texture.
    bool m_DisableFontTextureRebuiltCallback = false;

private:
    // Stores a changed setting, then marks vertices and layout.
    template<class T>
    void SetFontSetting(T& setting, T value);
};

/*
 * Draws a string as glyph quads and reports its preferred size to layout. Setters write into the
 * font record and mark vertices, layout or both dirty, so the work is done later by the canvas
 * rebuild, which comes back through OnPopulateMesh. There a text generator lays the string out in
 * scaled pixels and the result is divided back into canvas units. While enabled, the text is
 * tracked in FontWatch under its font, which calls OnFontTextureRebuilt when the glyph texture
 * changes and the cached layout no longer matches it.
 */
#include "UISystem/Text/Text.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Text/TextGenerationSettings.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "ScriptAPI/Textures/Texture.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/UIVertex.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/Text/FontSettingsRecord.h"
#include "UISystem/Text/FontWatch.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Font;
using KestrumEngine::TextGenerationSettings;
using KestrumEngine::TextGenerator;
using KestrumEngine::Vector2;
using ui_graphics::Exists;

Text::Text()
{
    m_UseLegacyMeshGeneration = false;
    // Each text gets a record of its own; the getters and setters go through this pointer
    // unchecked.
    m_FontData = FontSettingsRecord::get_defaultFontData();
    m_Text = corvane::String::Empty();
}

void Text::set_text(corvane::String* value)
{
    // Null and empty are treated alike: both are stored as the empty string, and replacing one by
    // the other is no change.
    if (corvane::String::IsNullOrEmpty(value))
    {
        if (corvane::String::IsNullOrEmpty(m_Text))
            return;
        m_Text = corvane::String::Empty();
        SetVerticesDirty();
        return;
    }
    if (corvane::String::op_Equality(m_Text, value))
        return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

Font* Text::get_font()
{
    return m_FontData->m_Font;
}

void Text::set_font(Font* value)
{
    if (m_FontData->m_Font == value)
        return;
    // FontWatch finds the text through its current font, so this must precede the assignment;
    // afterwards it would search the new font's list and leave the text in the old one.
    FontWatch::UntrackText(this);
    m_FontData->m_Font = value;
    FontWatch::TrackText(this);
    // The font also supplies the texture, so more than vertices and layout is out of date.
    SetAllDirty();
}

// Takes the record's field by reference, so the setters share one compare, store and mark
// sequence. Sizes are not clamped here; a range that does not fit together is kept as given.
// Setting size 14 on a text that already has 14 causes no rebuild.
template<class T>
void Text::SetFontSetting(T& setting, T value)
{
    if (setting == value)
        return;
    setting = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

int32_t Text::get_fontSize()
{
    return m_FontData->m_FontSize;
}

void Text::set_fontSize(int32_t value)
{
    SetFontSetting(m_FontData->m_FontSize, value);
}

int32_t Text::get_fontStyle()
{
    return m_FontData->m_FontStyle;
}

void Text::set_fontStyle(int32_t value)
{
    SetFontSetting(m_FontData->m_FontStyle, value);
}

int32_t Text::get_alignment()
{
    return m_FontData->m_Alignment;
}

void Text::set_alignment(int32_t value)
{
    SetFontSetting(m_FontData->m_Alignment, value);
}

int32_t Text::get_bestFitMinSize()
{
    return m_FontData->m_MinSize;
}

void Text::set_bestFitMinSize(int32_t value)
{
    SetFontSetting(m_FontData->m_MinSize, value);
}

int32_t Text::get_bestFitMaxSize()
{
    return m_FontData->m_MaxSize;
}

void Text::set_bestFitMaxSize(int32_t value)
{
    SetFontSetting(m_FontData->m_MaxSize, value);
}

int32_t Text::get_widthOverflow()
{
    return m_FontData->m_HorizontalOverflow;
}

void Text::set_widthOverflow(int32_t value)
{
    SetFontSetting(m_FontData->m_HorizontalOverflow, value);
}

int32_t Text::get_heightOverflow()
{
    return m_FontData->m_VerticalOverflow;
}

void Text::set_heightOverflow(int32_t value)
{
    SetFontSetting(m_FontData->m_VerticalOverflow, value);
}

bool Text::get_alignToGlyphBounds()
{
    return m_FontData->m_AlignByGeometry;
}

void Text::set_alignToGlyphBounds(bool value)
{
    if (m_FontData->m_AlignByGeometry == value)
        return;
    m_FontData->m_AlignByGeometry = value;
    // Marks only the vertices, unlike the settings that go through SetFontSetting, so no layout
    // rebuild is requested.
    SetVerticesDirty();
}

float Text::get_preferredWidth()
{
    // The generator measures in scaled pixels, so the result is divided back: 240 pixels at 2
    // pixels per unit are 120 units.
    return get_cachedTextGeneratorForLayout()->PreferredTextWidth(m_Text, GetGenerationSettings(Vector2(0, 0))) /
           get_pixelsPerUnit();
}

float Text::get_preferredHeight()
{
    // Height depends on where lines wrap, so the rectangle's present width goes in; layout
    // therefore has to settle the width before asking for the height.
    const float width = get_rectTransform()->get_rect().width;
    return get_cachedTextGeneratorForLayout()->PreferredTextHeight(m_Text, GetGenerationSettings(Vector2(width, 0))) /
           get_pixelsPerUnit();
}

bool Text::get_supportRichText()
{
    return m_FontData->m_RichText;
}

void Text::set_supportRichText(bool value)
{
    SetFontSetting(m_FontData->m_RichText, value);
}

float Text::get_lineSpacing()
{
    return m_FontData->m_LineSpacing;
}

void Text::set_lineSpacing(float value)
{
    SetFontSetting(m_FontData->m_LineSpacing, value);
}

bool Text::get_resizeTextForBestFit()
{
    return m_FontData->m_BestFit;
}

void Text::set_resizeTextForBestFit(bool value)
{
    SetFontSetting(m_FontData->m_BestFit, value);
}

TextGenerator* Text::get_cachedTextGenerator()
{
    // Made on first use. The text length is passed only at that moment; later strings reuse the
    // same generator.
    if (m_TextCache == nullptr)
        m_TextCache =
            corvane::String::IsNullOrEmpty(m_Text) ? TextGenerator::New() : TextGenerator::New(m_Text->get_Length());
    return m_TextCache;
}

// Kept apart from the drawing generator, so measuring with other extents does not overwrite the
// glyphs laid out for the mesh.
TextGenerator* Text::get_cachedTextGeneratorForLayout()
{
    if (m_TextCacheForLayout == nullptr)
        m_TextCacheForLayout = TextGenerator::New();
    return m_TextCacheForLayout;
}

KestrumEngine::Texture* Text::get_mainTexture()
{
    Font* font = get_font();
    // The glyphs live in the font's own texture, so it comes before the material's. Each link is
    // checked because the font, its material or that texture may be missing or destroyed.
    if (Exists(font) && Exists(font->get_material()) && Exists(font->get_material()->get_baseTexture()))
        return font->get_material()->get_baseTexture();
    if (Exists(m_Material))
        return m_Material->get_baseTexture();
    return Graphic::get_mainTexture();
}

float Text::get_pixelsPerUnit()
{
    KestrumEngine::Canvas* canvas = get_canvas();
    if (!Exists(canvas))
        return 1.0f;
    Font* font = get_font();
    // A dynamic font renders glyphs at the size asked for, so only the canvas scale matters. A
    // missing font takes this way too, which keeps the font from being read below.
    if (!Exists(font) || font->get_dynamic())
        return canvas->get_scaleFactor();
    const int32_t size = m_FontData->m_FontSize;
    // Keeps the ratio finite and above zero; OnPopulateMesh and the preferred sizes divide by it.
    if (size <= 0 || font->get_fontSize() <= 0)
        return 1.0f;
    // A fixed font has one built-in size, and the wanted size is reached by scaling: built at 32
    // and shown at 16 gives 2, so the glyphs are drawn at half size.
    return static_cast<float>(font->get_fontSize()) / static_cast<float>(size);
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents)
{
    TextGenerationSettings settings{};
    settings.extents = extents;
    Font* font = get_font();
    // For a fixed font the three sizes stay 0 from the initialization above; its size comes in
    // through the scale factor instead.
    if (Exists(font) && font->get_dynamic())
    {
        settings.fontSize = m_FontData->m_FontSize;
        settings.bestFitMinSize = m_FontData->m_MinSize;
        settings.bestFitMaxSize = m_FontData->m_MaxSize;
    }
    settings.anchor = m_FontData->m_Alignment;
    settings.alignToGeometry = m_FontData->m_AlignByGeometry;
    settings.richText = m_FontData->m_RichText;
    settings.lineGap = m_FontData->m_LineSpacing;
    settings.fontStyle = m_FontData->m_FontStyle;
    settings.bestFit = m_FontData->m_BestFit;
    settings.horizontalWrap = m_FontData->m_HorizontalOverflow;
    settings.verticalWrap = m_FontData->m_VerticalOverflow;
    // The same factor that callers divide out of the result, so the two must stay in step.
    settings.scaleFactor = get_pixelsPerUnit();
    settings.color = m_Color;
    settings.font = font;
    settings.pivot = get_rectTransform()->get_pivot();
    settings.computeBounds = false;
    return settings;
}

Vector2 Text::GetTextAnchorPivot(int32_t anchor)
{
    // Indexed row by row from the top, three to a row, with y = 1 at the top: anchor 5 is row 1,
    // column 2, giving (1, 0.5) for middle right.
    static constexpr float kPivots[9][2] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                            {1.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
    // An unknown anchor falls back to (0, 0), the same pivot as lower left.
    if (anchor < 0 || anchor > 8)
        return Vector2(0.0f, 0.0f);
    return Vector2(kPivots[anchor][0], kPivots[anchor][1]);
}

void Text::UpdateGeometry()
{
    // Without a live font the existing geometry is left as it is.
    if (Exists(get_font()))
        Graphic::UpdateGeometry();
}

void Text::OnPopulateMesh(VertexHelper* vertices)
{
    if (!Exists(get_font()))
        return;
    // Populate may ask the font for new characters and so cause a texture rebuild, which calls
    // back into this text. The flag makes OnFontTextureRebuilt ignore that call instead of
    // starting over inside this one.
    m_DisableFontTextureRebuiltCallback = true;
    const KestrumEngine::Rect rect = get_rectTransform()->get_rect();
    TextGenerator* generator = get_cachedTextGenerator();
    generator->Populate(get_text(), GetGenerationSettings(Vector2(rect.width, rect.height)));

    // The alignment point of the rectangle is snapped and the whole text is moved by the
    // difference: a point at x = 10.3 that snaps to 10 gives an offset of -0.3. Moving every glyph
    // alike keeps their spacing.
    const Vector2 pivot = GetTextAnchorPivot(m_FontData->m_Alignment);
    const Vector2 anchorPoint(KestrumEngine::Mathf::Lerp(rect.get_xMin(), rect.get_xMax(), pivot.x),
                              KestrumEngine::Mathf::Lerp(rect.get_yMin(), rect.get_yMax(), pivot.y));
    const Vector2 snapped = PixelAdjustPoint(anchorPoint);
    const Vector2 offset(snapped.x - anchorPoint.x, snapped.y - anchorPoint.y);
    const bool shifted = offset.x != 0.0f || offset.y != 0.0f;

    auto* glyphs = generator->get_verts();
    const float unitsPerPixel = 1.0f / get_pixelsPerUnit();
    // The generator's last quad ends the text and draws nothing.
    const int32_t count = glyphs->get_Count() - 4;
    vertices->Clear();
    KestrumEngine::UIVertex quad[4];
    for (int32_t i = 0; i < count; ++i)
    {
        // i & 3 runs 0, 1, 2, 3 and starts again, so the four slots are reused for each glyph and
        // handed over when the last is filled.
        KestrumEngine::UIVertex& vertex = quad[i & 3];
        vertex = glyphs->get_Item(i);
        vertex.position.x *= unitsPerPixel;
        vertex.position.y *= unitsPerPixel;
        vertex.position.z *= unitsPerPixel;
        // The offset is in canvas units already, so it is added after the scaling.
        if (shifted)
        {
            vertex.position.x += offset.x;
            vertex.position.y += offset.y;
        }
        if ((i & 3) == 3)
            vertices->AddUIVertexQuad(quad);
    }
    m_DisableFontTextureRebuiltCallback = false;
}

void Text::OnEnable()
{
    MaskedGraphic::OnEnable();
    // While disabled the text was not tracked and may have missed a texture rebuild, so a layout
    // kept from before cannot be relied on.
    get_cachedTextGenerator()->Invalidate();
    FontWatch::TrackText(this);
}

void Text::OnDisable()
{
    // Mirrors OnEnable in reverse: tracking ends before the base class shuts down.
    FontWatch::UntrackText(this);
    MaskedGraphic::OnDisable();
}

void Text::OnDestroy()
{
    // Both generators are released explicitly and the fields cleared, so a disposed one is not
    // handed out again.
    for (TextGenerator** generator : {&m_TextCache, &m_TextCacheForLayout})
    {
        if (*generator != nullptr)
            (*generator)->Dispose();
        *generator = nullptr;
    }
    MaskedGraphic::OnDestroy();
}

void Text::OnFontTextureRebuilt()
{
    // Removes itself from the list being told, which RebuildForFont allows for by walking a copy.
    if (IsDestroyed())
    {
        FontWatch::UntrackText(this);
        return;
    }
    if (m_DisableFontTextureRebuiltCallback)
        return;
    // Done before the active test, so an inactive text also drops its stale layout and generates a
    // new one when next drawn.
    get_cachedTextGenerator()->Invalidate();
    if (!IsActive())
        return;
    // The registry refuses graphic elements while its render stages run, so during a pass the
    // geometry is redone at once; outside one, marking everything dirty leaves the work to the
    // next pass.
    if (CanvasRebuildRegistry::IsGraphicPassRunning() || CanvasRebuildRegistry::IsLayoutPassRunning())
        UpdateGeometry();
    else
        SetAllDirty();
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

// Only m_FontData and m_Text are marked for storage; the generators and the callback flag are
// working state that is built again at run time.
CORVANE_DEFINE_CLASS(
    Text, UISystemAssembly, "KestrumEngine.UI", "Text", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Text", 10)),
    CORVANE_FIELD(m_FontData, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Text, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_TextCache, corvane::kFieldPrivate), CORVANE_FIELD(m_TextCacheForLayout, corvane::kFieldPrivate),
    CORVANE_FIELD(m_DisableFontTextureRebuiltCallback, corvane::kFieldPrivate), CORVANE_METHOD(get_text),
    CORVANE_METHOD(set_text), CORVANE_METHOD(get_font), CORVANE_METHOD(set_font), CORVANE_METHOD(get_fontSize),
    CORVANE_METHOD(set_fontSize), CORVANE_METHOD(get_fontStyle), CORVANE_METHOD(set_fontStyle),
    CORVANE_METHOD(get_alignment), CORVANE_METHOD(set_alignment), CORVANE_METHOD(get_supportRichText),
    CORVANE_METHOD(set_supportRichText), CORVANE_METHOD(get_lineSpacing), CORVANE_METHOD(set_lineSpacing),
    CORVANE_METHOD(get_pixelsPerUnit), CORVANE_METHOD(get_resizeTextForBestFit),
    CORVANE_METHOD(set_resizeTextForBestFit), CORVANE_METHOD(get_bestFitMinSize), CORVANE_METHOD(set_bestFitMinSize),
    CORVANE_METHOD(get_bestFitMaxSize), CORVANE_METHOD(set_bestFitMaxSize), CORVANE_METHOD(get_widthOverflow),
    CORVANE_METHOD(set_widthOverflow), CORVANE_METHOD(get_heightOverflow), CORVANE_METHOD(set_heightOverflow),
    CORVANE_METHOD(get_alignToGlyphBounds), CORVANE_METHOD(set_alignToGlyphBounds),
    CORVANE_METHOD(CalculateLayoutInputHorizontal), CORVANE_METHOD(CalculateLayoutInputVertical),
    CORVANE_METHOD(get_minWidth), CORVANE_METHOD(get_preferredWidth), CORVANE_METHOD(get_flexibleWidth),
    CORVANE_METHOD(get_minHeight), CORVANE_METHOD(get_preferredHeight), CORVANE_METHOD(get_flexibleHeight),
    CORVANE_METHOD(get_layoutPriority), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
    CORVANE_METHOD(OnFontTextureRebuilt))

/*
 * Measures real contents for a style by fetching the cached text and the image texture, then
 * passing their sizes to the layout functions. Text comes through GetStyleTextGenerator, except
 * for the minimum and maximum width, which ask the text module directly. The cursor functions use
 * the same text entry and the padded content rect to turn a character index into a point and back.
 * A missing font or text module ends in zero sizes or indices instead of an error, apart from the
 * width bounds, which report a missing module as false.
 */
#include "Runtime/IMGUI/GUIStyleMeasure.h"

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIStyleLayout.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ITextRendering.h"
#include "Runtime/TextRendering/TextMeshCache.h"

using TextRenderingPrivate::TextMeshCacheEntry;

namespace
{
// The colour only picks the cached text; it is the one the normal state draws with.
ColorRGBAf MeasuringColor(const GUIStyle& style, const DisplayGUIState& state)
{
    ColorRGBAf color =
        MultiplyGUIColors(MultiplyGUIColors(state.color, state.contentColor), style.m_Normal.m_TextColor);
    // Disabled controls use half the alpha. The colour is part of the request for the cached text,
    // so this has to stay in step with the colour used for drawing if both are to share an entry.
    if (!state.enabled)
        color.a *= 0.5f;
    return color;
}

Vector2f ImageSizeOf(const Texture* image)
{
    // A missing image becomes 0 x 0, which the layout code reads as no image.
    return image != nullptr
               ? Vector2f(static_cast<float>(image->GetDataWidth()), static_cast<float>(image->GetDataHeight()))
               : Vector2f(0.0f, 0.0f);
}

const TextMeshCacheEntry* MeasuredText(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                                       const GUIContentData& content)
{
    // Returns early for contents that show no text, so no text is generated for them. TextSizeOf
    // turns the null into a zero size.
    if (content.text.length == 0 || style.m_ImagePosition == kGUIImageOnly)
        return nullptr;
    return GetStyleTextGenerator(style, state, rect, content, MeasuringColor(style, state));
}

Vector2f TextSizeOf(const TextMeshCacheEntry* entry)
{
    return entry != nullptr ? Vector2f(entry->rect.width, entry->rect.height) : Vector2f(0.0f, 0.0f);
}

Vector2f CursorShift(const GUIStyle& style)
{
    // Both offsets move the text on screen but are unknown to the text module, so the cursor
    // functions have to apply them themselves.
    return style.m_ContentOffset + style.m_ClipOffset;
}
}

float GUIStyleLineHeight(const GUIStyle& style)
{
    const TextRenderingPrivate::Font* font = ResolveGUIStyleFont(style);
    if (font == nullptr)
        return 0.0f;
    return StyleLineHeight(font->m_LineSpacing, style.m_FontSize, font->m_FontSize);
}

Vector2f GUIStyleCalcSize(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content,
                          const Vector2f& constraints)
{
    // Repeats the test in CalcStyleSize so that a fully fixed style needs no text generation or
    // image lookup.
    if (style.m_FixedWidth != 0.0f && style.m_FixedHeight != 0.0f)
        return Vector2f(style.m_FixedWidth, style.m_FixedHeight);
    // A text-only style hides the image, so its size stays zero and cannot widen the result.
    const Texture* image = style.m_ImagePosition != kGUITextOnly ? GUIContentImage(content) : nullptr;
    GUIContentMeasure measure;
    measure.hasText = content.text.length > 0;
    measure.textSize = TextSizeOf(MeasuredText(style, state, Rectf(0.0f, 0.0f, 0.0f, 0.0f), content));
    // Asks for the content's own image again, whether or not the style shows it. The one-line
    // minimum height is meant for contents with neither text nor image, so a hidden image still
    // counts as content.
    measure.hasImage = GUIContentImage(content) != nullptr;
    measure.imageSize = ImageSizeOf(image);
    return CalcStyleSize(style, measure, constraints, GUIStyleLineHeight(style));
}

float GUIStyleCalcHeight(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content,
                         float width)
{
    if (style.m_FixedHeight != 0.0f)
        return style.m_FixedHeight;
    // The image height is passed without looking at the image position, because CalcStyleHeight
    // ignores it for text-only styles.
    const float imageHeight = ImageSizeOf(GUIContentImage(content)).y;
    // The given width goes into the rect so that wrapping text is measured for that width.
    const float textHeight = TextSizeOf(MeasuredText(style, state, Rectf(0.0f, 0.0f, width, 1000.0f), content)).y;
    return CalcStyleHeight(style, imageHeight, textHeight);
}

bool GUIStyleCalcMinMaxWidth(const GUIStyle& style, const GUIContentData& content, float& minWidth, float& maxWidth)
{
    // Checked before the module lookup, so a fixed width succeeds even without a text module.
    if (style.m_FixedWidth != 0.0f)
    {
        minWidth = maxWidth = style.m_FixedWidth;
        return true;
    }
    TextRendering::ITextRendering* text = GetTextRenderingModule();
    if (text == nullptr)
        return false;
    float textWidth = 0.0f;
    // Without a font the text width stays 0 and the call still succeeds, leaving the bounds to
    // image and padding.
    if (TextRenderingPrivate::Font* font = ResolveGUIStyleFont(style))
    {
        // The caller passes no GUI state here, so the pixel density comes from the current one.
        const DisplayGUIState& state = GetCurrentDisplayGUIState();
        const TextMeshCacheEntry& entry =
            text->GetGenerator(content.text.data, content.text.length, font, style.m_Alignment, kGUITextAlignByAnchor,
                               style.m_RichText, true, ColorRGBA32(255, 255, 255, 255), style.m_FontSize, 0.0f,
                               kGUITabSize, 1.0f, state.pixelsPerPoint, style.m_FontStyle);
        textWidth = entry.rect.width;
    }
    const Texture* image = GUIContentImage(content);
    GUIContentMeasure measure;
    measure.hasText = content.text.length > 0;
    measure.hasImage = image != nullptr;
    measure.imageSize = ImageSizeOf(image);
    CalcStyleMinMaxWidth(style, textWidth, measure, minWidth, maxWidth);
    return true;
}

Vector2f GUIStyleCursorPixelPosition(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                                     const GUIContentData& content, int32_t index)
{
    TextRendering::ITextRendering* text = GetTextRenderingModule();
    const TextMeshCacheEntry* entry =
        text != nullptr ? GetStyleTextGenerator(style, state, rect, content, MeasuringColor(style, state)) : nullptr;
    if (entry == nullptr)
        return Vector2f(0.0f, 0.0f);
    // The module answers for unshifted text, and the shift is added afterwards. A content offset
    // of 2 and a clip offset of -10 in x move a cursor from 50 to 42.
    return text->GetCursorPosition(*entry, StyleContentRect(style, rect), index) + CursorShift(style);
}

int32_t GUIStyleCursorStringIndex(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                                  const GUIContentData& content, const Vector2f& point)
{
    TextRendering::ITextRendering* text = GetTextRenderingModule();
    // The module is tested first, so an entry that is not null also proves that text can be used
    // below.
    const TextMeshCacheEntry* entry =
        text != nullptr ? GetStyleTextGenerator(style, state, rect, content, MeasuringColor(style, state)) : nullptr;
    if (entry == nullptr)
        return 0;
    // The inverse of GUIStyleCursorPixelPosition: the shift is taken off the point before the
    // lookup. With the shift of -8 from above, a point at 42 is looked up at 50. Changing the
    // shift in one function means changing it in the other.
    return text->GetCursorIndex(*entry, StyleContentRect(style, rect), point - CursorShift(style));
}

int32_t GUIStyleNumCharactersThatFit(const GUIStyle& style, const UTF16String& characters, float width)
{
    TextRendering::ITextRendering* text = GetTextRenderingModule();
    TextRenderingPrivate::Font* font = text != nullptr ? ResolveGUIStyleFont(style) : nullptr;
    // A null font covers a missing text module too, so text is valid past this line.
    if (font == nullptr)
        return 0;
    // The width given is the outer one, padding included. It is not clamped, so a width smaller
    // than the padding passes a negative value on.
    const float available = width - static_cast<float>(style.m_Padding.left + style.m_Padding.right);
    return text->GetCharacterIndexAtWidth(*font, characters.data, characters.length, style.m_FontSize,
                                          style.m_FontStyle, available);
}

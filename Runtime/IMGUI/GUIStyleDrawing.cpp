/*
 * Draws a control's style: the background first, then text and image over it.
 * DrawGUIStyleWithControlID turns the mouse position, hot control and keyboard focus into flags,
 * and DrawGUIStyle snaps the rect to whole units, picks the matching style state and runs the two
 * drawing steps. Text comes as a generated mesh from the text rendering module, with its font
 * found by ResolveGUIStyleFont. The steps share the GUI clip rect, so their order matters.
 */
#include "Runtime/IMGUI/GUIStyleDrawing.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIClipMaterials.h"
#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleLayout.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/GUI/DrawGUITexture.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/TextRendering/BuiltinFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/ITextRendering.h"
#include "Runtime/TextRendering/TextMeshCache.h"

#include <algorithm>
#include <cmath>

using TextRenderingPrivate::Font;
using TextRenderingPrivate::TextMeshCacheEntry;

namespace
{
// The vertex data the text mesh is drawn with: position, colour and the first texture coordinates.
constexpr uint32_t kGUITextChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

int32_t s_DefaultFont = 0;

// Gives null for ID 0, for an ID without an object and for an object of another class, so callers
// need a single null check. The class test is what makes the static_cast below valid.
template<class T>
T* ObjectOfID(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetClassID(), T::kClassID))
        return nullptr;
    return static_cast<T*>(object);
}

// Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2, where std::round would give
// -3. Edges therefore round the same way on both sides of the origin.
float Snap(float value)
{
    return std::floor(value + 0.5f);
}
}

void DrawGUIStyleBackground(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                            const GUIStyleState& styleState)
{
    // Set even when there is no background to draw, because DrawGUIStyleContent sets a clip rect
    // only for text or images that overflow and otherwise draws under this one.
    SetGUIClipRect(state.clipStack.GetVisibleRect());
    Texture* background = ObjectOfID<Texture>(styleState.m_Background);
    if (background == nullptr)
        return;
    ColorRGBAf color = MultiplyGUIColors(state.color, state.backgroundColor);
    if (!state.enabled)
        color.a *= 0.5f;
    const RectOffset& overflow = style.m_Overflow;
    // Overflow enlarges the drawn background without changing the content area: x 10 and width 100
    // with left 2 and right 3 give x 8 and width 105.
    const Rectf grown(rect.x - overflow.left, rect.y - overflow.top, rect.width + overflow.left + overflow.right,
                      rect.height + overflow.top + overflow.bottom);
    const RectOffset& border = style.m_Border;
    DrawGUITexture(grown, background, border.left, border.right, border.top, border.bottom,
                   ColorRGBAfToColorRGBA32(color), GetGUIClipMaterial());
}

namespace
{
// The generated text's mesh placed at the text rect, drawn with the font's material.
void DrawText(const TextMeshCacheEntry& entry, const Font* font, const Rectf& textRect)
{
    GfxDevice* device = GetGfxDevice();
    TextRendering::ITextRendering* text = GetTextRenderingModule();
    if (device == nullptr || text == nullptr || entry.mesh == nullptr || font == nullptr ||
        entry.mesh->GetSharedMeshData().m_VertexData.GetVertexCount() == 0)
        return;
    // The clip text material cuts the glyphs at the clip rect; without it the font's own draws.
    Material* material = GetGUIClipTextMaterialFor(static_cast<Texture*>(font->GetTexture()));
    if (material == nullptr)
        material = ObjectOfID<Material>(
            font->GetDefaultMaterial() != nullptr ? font->GetDefaultMaterial()->GetInstanceID() : 0);
    if (material == nullptr)
        return;
    // Both matrices are saved here and put back after the last pass, so the text's translation
    // does not move what is drawn next.
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Vector2f origin = text->GetTextOffset(entry, textRect);
    Matrix4x4f world;
    world.SetTranslate(Vector3f(origin.x, origin.y, 0.0f));
    device->SetWorldMatrix(world);
    const int32_t passCount = material->GetPassCount();
    for (int32_t pass = 0; pass < passCount; ++pass)
    {
        // A pass for which SetPass returns null is skipped, and the remaining ones still draw.
        if (const ShaderChannelAssignments* channels = material->SetPass(pass, GetGlobalShaderState()))
            DrawMeshImmediate(*channels, *entry.mesh, kGUITextChannels);
    }
    device->SetWorldMatrix(savedWorld);
    device->SetViewMatrix(savedView);
}

}

void DrawGUIStyleContent(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                         const GUIContentData& content, const GUIStyleState& styleState)
{
    ColorRGBAf tint = MultiplyGUIColors(state.color, state.contentColor);
    // Text is tinted by the style state's text colour as well as the GUI colours, while the image
    // takes the GUI colours alone.
    ColorRGBAf textColor = MultiplyGUIColors(styleState.m_TextColor, tint);
    if (!state.enabled)
    {
        // textColor was computed from the full tint, so each alpha is halved once. Halving tint
        // before that multiplication would leave disabled text at a quarter.
        tint.a *= 0.5f;
        textColor.a *= 0.5f;
    }
    const TextMeshCacheEntry* generator = nullptr;
    Vector2f textSize(0.0f, 0.0f);
    // Without text the generator stays null and the text size zero, so the layout below works from
    // the image alone.
    if (style.m_ImagePosition != kGUIImageOnly && content.text.length > 0)
    {
        generator = GetStyleTextGenerator(style, state, rect, content, textColor);
        if (generator != nullptr)
            textSize = Vector2f(generator->rect.width, generator->rect.height);
    }
    Texture* image = style.m_ImagePosition != kGUITextOnly ? GUIContentImage(content) : nullptr;
    const Vector2f imageSize = image != nullptr ? Vector2f(static_cast<float>(image->GetDataWidth()),
                                                           static_cast<float>(image->GetDataHeight()))
                                                : Vector2f(0.0f, 0.0f);
    const Rectf contentRect = StyleContentRect(style, rect);
    const GUIContentPlacement placement = LayoutStyleContent(contentRect, imageSize, textSize, style.m_ImagePosition,
                                                             style.m_Alignment, style.m_ContentOffset);
    bool clipped = false;
    if (style.m_TextClipping == 1 &&
        (placement.totalSize.x > contentRect.width || placement.totalSize.y > contentRect.height))
    {
        const Vector2f shift = style.m_ContentOffset + style.m_ClipOffset;
        const Rectf visible = state.clipStack.GetVisibleRect();
        // Intersects the shifted content rect with the visible rect. With content x 10 and width
        // 50, no shift, and a visible range of 0 to 40, x0 is 10 and x1 is min(60, 40) = 40,
        // giving a clip width of 30.
        const float x0 = std::max(contentRect.x + shift.x, visible.x);
        const float y0 = std::max(contentRect.y + shift.y, visible.y);
        const float x1 = std::min(contentRect.x + shift.x + contentRect.width, visible.x + visible.width);
        const float y1 = std::min(contentRect.y + shift.y + contentRect.height, visible.y + visible.height);
        // An empty intersection means neither text nor image can show. The clip rect has not been
        // narrowed yet, so there is nothing to put back.
        if (x1 <= x0 || y1 <= y0)
            return;
        SetGUIClipRect(Rectf(x0, y0, x1 - x0, y1 - y0));
        clipped = true;
    }
    if (generator != nullptr && placement.textRect.width != 0.0f)
        DrawText(*generator, ResolveGUIStyleFont(style), placement.textRect);
    if (image != nullptr && placement.imageRect.width != 0.0f)
        DrawGUITexture(placement.imageRect, image, ColorRGBAfToColorRGBA32(tint), GetGUIClipMaterial());
    // Widens the clip rect again so that the narrower one does not cut later drawing.
    if (clipped)
        SetGUIClipRect(state.clipStack.GetVisibleRect());
}

Texture* GUIContentImage(const GUIContentData& content)
{
    return ObjectOfID<Texture>(content.image);
}

// Left and top edges belong to the rect, right and bottom do not: with x 0 and width 10, 0 is
// inside and 10 is not. Two touching rects thus never both contain a point on their shared edge,
// and a rect of zero size contains nothing.
bool GUIRectContains(const Rectf& rect, float x, float y)
{
    return rect.x <= x && x < rect.x + rect.width && rect.y <= y && y < rect.y + rect.height;
}

void SetGUIStyleDefaultFont(int32_t fontInstanceID)
{
    s_DefaultFont = fontInstanceID;
}

int32_t GetGUIStyleDefaultFont()
{
    return s_DefaultFont;
}

// Tries the style's own font, then the one set by SetGUIStyleDefaultFont, then the built-in font.
// An ID that no longer leads to a font falls through to the next choice. The result is null, after
// a logged error, when even the built-in font is missing, so callers must check it.
Font* ResolveGUIStyleFont(const GUIStyle& style)
{
    if (Font* own = ObjectOfID<Font>(style.m_Font))
        return own;
    if (Font* fallback = ObjectOfID<Font>(s_DefaultFont))
        return fallback;
    Font* builtin = TextRenderingPrivate::GetBuiltinFont();
    if (builtin == nullptr)
        ErrorString("Couldn't load default font or font material!");
    return builtin;
}

const TextMeshCacheEntry* GetStyleTextGenerator(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                                                const GUIContentData& content, ColorRGBAf color)
{
    TextRendering::ITextRendering* text = GetTextRenderingModule();
    if (text == nullptr)
        return nullptr;
    // Stays 0 when the style does not wrap words.
    float wrapWidth = 0.0f;
    if (style.m_WordWrap)
    {
        if (style.m_ImagePosition == kGUIImageOnly)
            return nullptr;
        wrapWidth = StyleContentRect(style, rect).width;
        Texture* image = GUIContentImage(content);
        // The size tests keep the divisions below from dividing by zero.
        if (style.m_ImagePosition == kGUIImageLeft && image != nullptr && image->GetDataWidth() > 0 &&
            image->GetDataHeight() > 0)
        {
            const float width = static_cast<float>(image->GetDataWidth());
            const float height = static_cast<float>(image->GetDataHeight());
            const Rectf inner = StyleContentRect(style, rect);
            // The image shrinks to fit but is never enlarged, and the lower bound of 0 covers
            // padding larger than the rect. An inner rect of 100 by 20 with a 64 by 40 image gives
            // min(1.5625, 0.5) = 0.5, so the image takes 32 and the text wraps at 68.
            const float scale = std::clamp(std::min(inner.width / width, inner.height / height), 0.0f, 1.0f);
            wrapWidth -= Snap(width * scale);
        }
    }
    Font* font = ResolveGUIStyleFont(style);
    if (font == nullptr)
        return nullptr;
    // The module returns the entry by reference, so the caller gets its address and must not free
    // it.
    return &text->GetGenerator(content.text.data, content.text.length, font, style.m_Alignment, kGUITextAlignByAnchor,
                               style.m_RichText, true, ColorRGBAfToColorRGBA32(color), style.m_FontSize, wrapWidth,
                               kGUITabSize, 1.0f, state.pixelsPerPoint, style.m_FontStyle);
}

void DrawGUIStyle(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect, const GUIContentData& content,
                  bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // A fixed size other than 0 replaces the rect's own, whether larger or smaller.
    const float width = style.m_FixedWidth != 0.0f ? style.m_FixedWidth : rect.width;
    const float height = style.m_FixedHeight != 0.0f ? style.m_FixedHeight : rect.height;
    const float x = Snap(rect.x);
    const float y = Snap(rect.y);
    // Snaps both edges and takes the difference instead of snapping the width. From x 10.4 and
    // width 20.3 the edges are 10 and 31, so the width is 21; snapping the width alone would give
    // 20 and could leave a gap before a neighbour that starts at 30.7.
    const Rectf snapped(x, y, Snap(rect.x + width) - x, Snap(rect.y + height) - y);
    const Rectf& visible = state.clipStack.GetVisibleRect();
    // Skips only styles wholly above or below the visible rect. Those off to the side go on and
    // are left to the clip rect.
    if (visible.y > Snap(rect.y + height) || y > visible.y + visible.height)
        return;
    // Only the hover flag is held back here; the active and focus flags pass through unchanged.
    const bool hoverAllowed = state.shared == nullptr || state.shared->hoverAllowed;
    const int32_t slot =
        SelectStyleStateSlot(style, state.enabled, isHover && hoverAllowed, isActive, on, hasKeyboardFocus);
    const GUIStyleState& styleState = GetStyleState(style, slot);
    DrawGUIStyleBackground(style, state, snapped, styleState);
    DrawGUIStyleContent(style, state, snapped, content, styleState);
}

void DrawGUIStyleWithControlID(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect,
                               const GUIContentData& content, int32_t controlID, bool on)
{
    const int32_t hot = state.shared != nullptr ? state.shared->hotControl : 0;
    const InputEvent& event = *state.currentEvent;
    const bool inside = GUIRectContains(rect, event.mousePosition.x, event.mousePosition.y);
    bool isHover = false;
    if (inside && state.clipStack.IsMouseInside())
    {
        // Set even when the control is disabled or another control is hot.
        state.mouseOverGUI = true;
        // While a control is hot no other one shows hover, so dragging from a pressed button
        // across its neighbours does not light them up.
        isHover = controlID == hot || hot == 0;
    }
    // A hot control looks pressed only while the mouse is over it, so sliding off releases the
    // look though hotControl stays set.
    const bool isActive = controlID == hot && inside && state.enabled;
    const bool hasKeyboardFocus = controlID == state.keyboardControl && state.enabled && state.keyboardFocus;
    DrawGUIStyle(style, state, rect, content, isHover, isActive, on, hasKeyboardFocus);
}

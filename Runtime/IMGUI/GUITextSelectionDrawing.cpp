/*
 * Draws a text style together with its cursor, selection or composition underline. The entry point
 * snaps the rect, picks the style state and paints the background, then the marks, then the
 * content, so the text lies over the selection. The marks share one path: the text area is found
 * and perhaps set as clip rect, character indices become pixel positions, quads are drawn, and the
 * clip is put back. The quad geometry of a selection is a function of its own that touches no GUI
 * state.
 */
#include "Runtime/IMGUI/GUITextSelectionDrawing.h"

#include "Runtime/IMGUI/GUIClipMaterials.h"
#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIStyleLayout.h"
#include "Runtime/IMGUI/GUIStyleMeasure.h"
#include "Runtime/Rendering/GUI/DrawGUITexture.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace
{
// Tints the white texture with the color; without that texture nothing is drawn.
void DrawGUIQuad(const Rectf& quad, const ColorRGBAf& color)
{
    if (Texture2D* white = GetWhiteTexture())
        DrawGUITexture(quad, white, ColorRGBAfToColorRGBA32(color), GetGUIClipMaterial());
}

// The text area the selection lies in; a clipping style cuts it to the visible rect and draws
// only inside it until RestoreClip.
Rectf SelectionArea(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, bool& clipped)
{
    Rectf area = StyleContentRect(style, rect);
    clipped = style.m_TextClipping == 1;
    if (!clipped)
        return area;
    const Rectf& visible = state.clipStack.GetVisibleRect();
    // Intersects the two rects by their edges: an area from x 10 to 110 and a visible rect from 0
    // to 60 give 10 to 60, so width 50. Rects that don't meet would give a negative width, which
    // the max below turns into 0.
    const float x0 = std::max(area.x, visible.x), y0 = std::max(area.y, visible.y);
    const float x1 = std::min(area.x + area.width, visible.x + visible.width);
    const float y1 = std::min(area.y + area.height, visible.y + visible.height);
    // The shift is added after the cut, so it moves the area but doesn't change its size.
    const Vector2f shift = style.m_ContentOffset + style.m_ClipOffset;
    area = Rectf(x0 + shift.x, y0 + shift.y, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
    SetGUIClipRect(area);
    return area;
}

// Takes the flag that SelectionArea filled in; an area that wasn't clipped never changed the clip
// rect, so there is nothing to undo.
void RestoreClip(const DisplayGUIState& state, bool clipped)
{
    if (clipped)
        SetGUIClipRect(state.clipStack.GetVisibleRect());
}

// Takes the style's clip offset back out of the measured position; the cursor, selection and
// underline all start from this value.
Vector2f CursorAt(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect, const GUIContentData& content,
                  int32_t index)
{
    return GUIStyleCursorPixelPosition(style, state, rect, content, index) - style.m_ClipOffset;
}

// In a selection, a cursor after the last character that would lie on the rect's right edge is
// drawn a pixel inside it, so it stays visible.
void DrawCursorQuad(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                    const GUIContentData& content, int32_t index, const ColorRGBAf& color, bool keepInside)
{
    Vector2f position = CursorAt(style, state, rect, content, index);
    // With a rect from x 10 to 110, an end cursor at 110 moves to 109. Indices before the end of
    // the text are left where they are.
    if (keepInside && index == content.text.length && position.x >= rect.x + rect.width)
        position.x -= 1.0f;
    DrawGUIQuad(Rectf(position.x, position.y, 1.0f, GUIStyleLineHeight(style)), MultiplyGUIColors(color, state.color));
}

// Equal indices mean an empty selection, which shows as a cursor; otherwise the span between them
// is filled.
void DrawSelection(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect, const GUIContentData& content,
                   int32_t cursorIndex, int32_t selectionIndex, const ColorRGBAf& cursorColor,
                   const ColorRGBAf& selectionColor)
{
    if (!state.enabled)
        return;
    bool clipped = false;
    const Rectf area = SelectionArea(style, state, rect, clipped);
    if (cursorIndex == selectionIndex)
        DrawCursorQuad(style, state, rect, content, cursorIndex, cursorColor, true);
    else
    {
        // The selection may run backwards, with the cursor before its other end; min and max give
        // the quads their text order.
        const Vector2f first = CursorAt(style, state, rect, content, std::min(cursorIndex, selectionIndex));
        const Vector2f last = CursorAt(style, state, rect, content, std::max(cursorIndex, selectionIndex));
        Rectf quads[3];
        const int32_t count = GUISelectionQuads(area, first, last, GUIStyleLineHeight(style), quads);
        for (int32_t i = 0; i < count; ++i)
            DrawGUIQuad(quads[i], MultiplyGUIColors(selectionColor, state.color));
    }
    RestoreClip(state, clipped);
}

void DrawCompositionUnderline(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect,
                              const GUIContentData& content, int32_t from, int32_t to, const GUIStyleState& styleState)
{
    if (!state.enabled)
        return;
    bool clipped = false;
    const Rectf area = SelectionArea(style, state, rect, clipped);
    const ColorRGBAf color =
        MultiplyGUIColors(MultiplyGUIColors(styleState.m_TextColor, state.color), state.contentColor);
    const float lineHeight = GUIStyleLineHeight(style);
    // At line height 20 the thickness is 1, since 0.6 is raised to the minimum, and the offset is
    // 18. At line height 50 they are 1.5 and 46.
    const float thickness = std::max(1.0f, 0.03f * lineHeight);
    const float offset = 0.95f * lineHeight - thickness;
    const Vector2f first = CursorAt(style, state, rect, content, std::min(from, to));
    const Vector2f last = CursorAt(style, state, rect, content, std::max(from, to));
    float x = first.x;
    float y = first.y;
    // Underlines each line before the last up to the area's right edge. With line height 15.5 the
    // step is 16, so a span from y 10 to 42 draws at 10 and 26 and leaves 42 to the quad after the
    // loop. The 0.01 keeps a tiny rounding difference from adding a line.
    while (last.y - 0.01f > y)
    {
        DrawGUIQuad(Rectf(x, y + offset, area.x + area.width - x + 1.0f, thickness), color);
        y += std::ceil(lineHeight);
        // The first line starts at the composed text; later ones start at the area's left edge.
        x = area.x;
    }
    // On a single line the loop doesn't run, and x is still the start of the span.
    DrawGUIQuad(Rectf(x, y + offset, last.x - x + 1.0f, thickness), color);
    RestoreClip(state, clipped);
}
}

// With area x 10 and width 100, line height 16, first (40, 10) and last (30, 42), the quads are
// (40, 10, 70, 16), (10, 26, 100, 16) and (10, 42, 21, 16).
int32_t GUISelectionQuads(const Rectf& area, const Vector2f& first, const Vector2f& last, float lineHeight,
                          Rectf quads[3])
{
    if (first.y == last.y)
    {
        quads[0] = Rectf(first.x, first.y, last.x - first.x + 1.0f, lineHeight);
        return 1;
    }
    quads[0] = Rectf(first.x, first.y, area.x + area.width - first.x, lineHeight);
    // The full lines in between as one block; for two adjacent lines its height is 0, yet it still
    // counts.
    quads[1] = Rectf(area.x, first.y + lineHeight, area.width, last.y - first.y - lineHeight);
    // A selection that ends at the very start of a line covers nothing on that line, so the last
    // quad is dropped.
    if (last.x == area.x)
        return 2;
    quads[2] = Rectf(area.x, last.y, last.x - area.x + 1.0f, lineHeight);
    return 3;
}

void DrawGUIStyleWithTextSelection(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect,
                                   const GUIContentData& content, bool isHover, bool isActive, bool on,
                                   bool hasKeyboardFocus, bool composition, int32_t cursorIndex, int32_t selectionIndex,
                                   const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
    // A fixed size of 0 means none is set, and the rect's own size is used.
    const float width = style.m_FixedWidth != 0.0f ? style.m_FixedWidth : rect.width;
    const float height = style.m_FixedHeight != 0.0f ? style.m_FixedHeight : rect.height;
    // Rounds to whole pixels, halves upwards: 10.4 becomes 10 and 10.5 becomes 11.
    const Rectf snapped(std::floor(rect.x + 0.5f), std::floor(rect.y + 0.5f), std::floor(width + 0.5f),
                        std::floor(height + 0.5f));
    const int32_t slot = SelectStyleStateSlot(style, state.enabled, isHover, isActive, on, hasKeyboardFocus);
    const GUIStyleState& styleState = GetStyleState(style, slot);
    DrawGUIStyleBackground(style, state, snapped, styleState);
    if (hasKeyboardFocus)
    {
        if (composition)
        {
            DrawCompositionUnderline(style, state, snapped, content, cursorIndex, selectionIndex, styleState);
            // Passing selectionIndex for both ends makes the selection empty, so just a cursor is
            // drawn there, over the underline.
            DrawSelection(style, state, snapped, content, selectionIndex, selectionIndex, cursorColor, selectionColor);
        }
        else
            DrawSelection(style, state, snapped, content, cursorIndex, selectionIndex, cursorColor, selectionColor);
    }
    DrawGUIStyleContent(style, state, snapped, content, styleState);
}

// Draws into the rect as given, with no rounding, no clip rect of its own and no pulling in at the
// right edge.
void DrawGUIStyleCursor(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect, const GUIContentData& content,
                        int32_t index, const ColorRGBAf& color)
{
    if (state.enabled)
        DrawCursorQuad(style, state, rect, content, index, color, false);
}

#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"

#include <cstdint>

struct DisplayGUIState;
struct GUIContentData;
struct GUIStyle;

// A text field's extras over its style: the cursor, the selection behind the text and the
// underline of text being composed, as quads of the white texture. Only while the GUI is enabled.

// Background, then (with keyboard focus) the selection or the composition underline, then the
// content. cursorIndex and selectionIndex are the two ends of the selection.
void DrawGUIStyleWithTextSelection(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect,
                                   const GUIContentData& content, bool isHover, bool isActive, bool on,
                                   bool hasKeyboardFocus, bool composition, int32_t cursorIndex, int32_t selectionIndex,
                                   const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor);
// A one pixel wide cursor before the character.
void DrawGUIStyleCursor(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect, const GUIContentData& content,
                        int32_t index, const ColorRGBAf& color);

// The quads that cover a selection from the cursor position first to last (first before last)
// across the lines of the text area: one on a single line, else up to three. Returns the count.
int32_t GUISelectionQuads(const Rectf& area, const Vector2f& first, const Vector2f& last, float lineHeight,
                          Rectf quads[3]);

#pragma once

#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"

#include <cstdint>

struct DisplayGUIState;
struct GUIContentData;
struct GUIStyle;

// How big a style's content is, measured with the same cached text the drawing uses, and where
// the text cursor of a character lies. Without a font or text module the text measures 0.

// One line of the style's font at its size; 0 without a font.
float GUIStyleLineHeight(const GUIStyle& style);
// Constraints above 0 shrink the image to fit them.
Vector2f GUIStyleCalcSize(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content,
                          const Vector2f& constraints);
float GUIStyleCalcHeight(const GUIStyle& style, const DisplayGUIState& state, const GUIContentData& content,
                         float width);
// False, leaving both alone, without a text module.
bool GUIStyleCalcMinMaxWidth(const GUIStyle& style, const GUIContentData& content, float& minWidth, float& maxWidth);
Vector2f GUIStyleCursorPixelPosition(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                                     const GUIContentData& content, int32_t index);
int32_t GUIStyleCursorStringIndex(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                                  const GUIContentData& content, const Vector2f& point);
int32_t GUIStyleNumCharactersThatFit(const GUIStyle& style, const UTF16String& text, float width);

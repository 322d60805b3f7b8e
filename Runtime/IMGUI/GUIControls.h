#pragma once

#include "Runtime/CoreServices/Math/Rect.h"

#include <cstdint>

struct DisplayGUIState;
struct GUIContentData;
struct GUIStyle;

// The two controls the engine runs itself. Both work on the state's current event.

// Draws the content in the repaint event; nothing otherwise.
void DoGUILabel(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style);
// True once, on the mouse-up inside after a mouse-down inside, or on space while it has keyboard
// focus; a click also sets the state's changed flag.
bool DoGUIButton(DisplayGUIState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style);

constexpr int32_t kGUIButtonHint = 2001146706;

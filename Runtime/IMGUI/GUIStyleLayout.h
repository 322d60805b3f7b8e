#pragma once

#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/IMGUI/GUIStyle.h"

#include <cstdint>

// The geometry a style gives its content: which state draws, where image and text sit inside the
// padding, and how big a content wants to be. Text and image sizes come measured by the caller
// (the text module and the image texture), so drawing and measuring share one set of rules.

// Where a content draws: rects of width 0 are not drawn.
struct GUIContentPlacement
{
    Rectf imageRect;
    Rectf textRect;
    Vector2f totalSize;
};

// The measured parts of a content; a text or image the style hides is the caller's to leave out.
struct GUIContentMeasure
{
    bool hasText = false;
    Vector2f textSize = Vector2f(0.0f, 0.0f);
    bool hasImage = false;
    Vector2f imageSize = Vector2f(0.0f, 0.0f);
};

// State slots in the style's order: normal, hover, active, focused, then the same four when on.
enum GUIStyleStateSlot : int32_t
{
    kGUIStateNormal = 0,
    kGUIStateHover = 1,
    kGUIStateActive = 2,
    kGUIStateFocused = 3,
    kGUIStateOnNormal = 4,
    kGUIStateOnHover = 5,
    kGUIStateOnActive = 6,
    kGUIStateOnFocused = 7,
};

const GUIStyleState& GetStyleState(const GUIStyle& style, int32_t slot);
// A state without a background is never chosen; disabled controls draw normal (or on normal).
int32_t SelectStyleStateSlot(const GUIStyle& style, bool enabled, bool isHover, bool isActive, bool on,
                             bool hasKeyboardFocus);

// The rect inside the padding.
Rectf StyleContentRect(const GUIStyle& style, const Rectf& rect);

// Fits the image next to or above the text inside the content rect and anchors both by alignment.
GUIContentPlacement LayoutStyleContent(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize,
                                       int32_t imagePosition, int32_t alignment, const Vector2f& contentOffset);

// The height of one line of the font at the style's size; sizes above 500 measure as 500.
float StyleLineHeight(float fontLineSpacing, int32_t styleFontSize, int32_t fontOwnSize);

// The size the content wants with padding; constraints above 0 shrink the image to fit them.
Vector2f CalcStyleSize(const GUIStyle& style, const GUIContentMeasure& content, const Vector2f& constraints,
                       float lineHeight);
// The height at a width, from the text's height wrapped at that width.
float CalcStyleHeight(const GUIStyle& style, float imageHeight, float textHeight);
// The narrowest and widest the content may get from the text's unwrapped width; a wrapping text
// may get as narrow as 32.
void CalcStyleMinMaxWidth(const GUIStyle& style, float textWidth, const GUIContentMeasure& content, float& minWidth,
                          float& maxWidth);

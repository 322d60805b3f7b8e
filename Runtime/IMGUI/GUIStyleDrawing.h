#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rect.h"

#include <cstdint>

class Texture;
struct DisplayGUIState;
struct GUIContentData;
struct GUIStyle;
struct GUIStyleState;
namespace TextRenderingPrivate
{
class Font;
struct TextMeshCacheEntry;
}

// Drawing with a style in the repaint pass: the state's background stretched by the border, then
// image and text laid out inside the padding. Coordinates are GUI points, y down.

// Where a style puts the image: left of the text, above it, alone, or no image at all.
enum GUIImagePosition : int32_t
{
    kGUIImageLeft = 0,
    kGUIImageAbove = 1,
    kGUIImageOnly = 2,
    kGUITextOnly = 3,
};
// GUI text follows the anchor's column and puts tabs 16 apart.
constexpr int32_t kGUITextAlignByAnchor = 3;
constexpr float kGUITabSize = 16.0f;

// Channel by channel, as tints combine.
inline ColorRGBAf MultiplyGUIColors(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// The content's image texture; null for none or an ID that is no texture.
Texture* GUIContentImage(const GUIContentData& content);

// The style's font, else the default font, else the built-in font; null (logged) without any.
TextRenderingPrivate::Font* ResolveGUIStyleFont(const GUIStyle& style);
// The process-wide font a style without its own uses (instance ID, 0 for none).
void SetGUIStyleDefaultFont(int32_t fontInstanceID);
int32_t GetGUIStyleDefaultFont();

// The cached text of the content laid out for the rect; null without text module or font, or for
// a wrapping style that shows the image only.
const TextRenderingPrivate::TextMeshCacheEntry* GetStyleTextGenerator(const GUIStyle& style,
                                                                      const DisplayGUIState& state, const Rectf& rect,
                                                                      const GUIContentData& content, ColorRGBAf color);

// The state's background stretched over the rect grown by the overflow.
void DrawGUIStyleBackground(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                            const GUIStyleState& styleState);
// Image and text inside the padding, cut to the content rect when the style clips and they overflow.
void DrawGUIStyleContent(const GUIStyle& style, const DisplayGUIState& state, const Rectf& rect,
                         const GUIContentData& content, const GUIStyleState& styleState);
void DrawGUIStyle(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect, const GUIContentData& content,
                  bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
// The hover, active and focus flags from the control's ID, the hot and keyboard controls and the
// event's mouse position.
void DrawGUIStyleWithControlID(const GUIStyle& style, DisplayGUIState& state, const Rectf& rect,
                               const GUIContentData& content, int32_t controlID, bool on);

// x <= px < x + width, the same for y.
bool GUIRectContains(const Rectf& rect, float x, float y);

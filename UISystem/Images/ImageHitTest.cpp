/*
 * Decides whether a touch lands on a sufficiently opaque part of the image. The screen point
 * becomes a point in the rect, then a sprite pixel by undoing the layout of the image type, and
 * then a texture coordinate whose alpha is compared with the threshold. Where there is no sprite
 * or the texture cannot be read, the touch is accepted.
 */
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Logging/KestrumException.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Images/ImageMeshing.h"

#include <algorithm>
#include <cmath>
#include <string>

using image_mesh::Lerp;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;
using KestrumEngine::UI::FillMethod;
using KestrumEngine::UI::Image;
using KestrumEngine::UI::ImageType;

namespace
{
float InverseLerp(float from, float to, float value)
{
    // Equal ends would divide by 0, so an empty span gives 0.
    return from != to ? std::clamp((value - from) / (to - from), 0.0f, 1.0f) : 0.0f;
}

float Repeat(float t, float length)
{
    // Rounding down, not towards 0, keeps the result from 0 up to length for negative t as well:
    // Repeat(-1, 4) is 3. The length must not be 0, which the caller checks.
    return t - std::floor(t / length) * length;
}
}

Vector2 Image::MapCoordinate(Vector2 local, Rect rect)
{
    const Rect spriteRect = m_Sprite->get_rect();
    // A filled image maps like a stretched one because its fill hides parts without moving them.
    // An empty rect gives 0 instead of a division by 0.
    if (m_Type == ImageType::Simple || m_Type == ImageType::Filled)
        return Vector2(rect.width != 0.0f ? local.x * spriteRect.width / rect.width : 0.0f,
                       rect.height != 0.0f ? local.y * spriteRect.height / rect.height : 0.0f);
    const Vector4 border = m_Sprite->get_border();
    const Vector4 adjusted = AdjustBorders(border / get_pixelsPerUnit(), rect);
    const float borderLow[2] = {border.x, border.y}, borderHigh[2] = {border.z, border.w};
    const float adjustedLow[2] = {adjusted.x, adjusted.y}, adjustedHigh[2] = {adjusted.z, adjusted.w};
    const float rectSize[2] = {rect.width, rect.height}, spriteSize[2] = {spriteRect.width, spriteRect.height};
    float point[2] = {local.x, local.y};
    for (int i = 0; i < 2; ++i)
    {
        if (point[i] <= adjustedLow[i])
            continue;
        // Beside the high edge the distance to that edge is kept: in a rect 200 wide with a sprite
        // 50 wide, 195 becomes 45.
        if (rectSize[i] - point[i] <= adjustedHigh[i])
        {
            point[i] -= rectSize[i] - spriteSize[i];
            continue;
        }
        if (m_Type == ImageType::Sliced)
        {
            // With borders of 10, a sprite 50 wide, a rect 200 wide and one pixel per unit, 100 is
            // halfway through the centre and maps to 25.
            const float w = InverseLerp(adjustedLow[i], rectSize[i] - adjustedHigh[i], point[i]);
            point[i] = Lerp(borderLow[i], spriteSize[i] - borderHigh[i], w);
        }
        else
        {
            // With the same sizes the tile is 30 wide, so 120 is 110 past the border, 20 into its
            // tile, and maps to 30. If the borders leave no centre, the point stays at the
            // border's inner edge.
            const float tile = spriteSize[i] - borderLow[i] - borderHigh[i];
            point[i] = tile > 0.0f ? Repeat(point[i] - adjustedLow[i], tile) + borderLow[i] : borderLow[i];
        }
    }
    return Vector2(point[0], point[1]);
}

bool Image::IsRaycastPointValid(Vector2 screenPoint, KestrumEngine::Camera* eventCamera)
{
    // The default threshold is 1, so an image reads no texels until a lower one is set.
    if (m_EventAlphaThreshold >= 1.0f)
        return true;
    KestrumEngine::Sprite* sprite = get_overrideSprite();
    if (KestrumEngine::Object::op_Equality(sprite, nullptr))
        return true;
    Vector2 local(0.0f, 0.0f);
    KestrumEngine::RectTransformUtility::ScreenPointToLocalPointInRectangle(get_rectTransform(), screenPoint,
                                                                            eventCamera, local);
    const Rect r = GetPixelAdjustedRect();
    const Vector2 pivot = get_rectTransform()->get_pivot();
    // Moves the origin from the pivot to the lower-left corner, which MapCoordinate expects: with
    // pivot 0.5 and width 200, -100 becomes 0.
    local.x += pivot.x * r.width;
    local.y += pivot.y * r.height;
    local = MapCoordinate(local, r);

    const Rect t = sprite->get_textureRect();
    // A sprite with no texels to read cannot refuse the touch.
    if (!(t.width > 0.0f) || !(t.height > 0.0f))
        return true;
    const Vector2 normalized(local.x / t.width, local.y / t.height);
    KestrumEngine::Texture2D* texture = sprite->get_texture();
    // Lerp clamps the fraction, so the sample stays within the sprite's part of the texture.
    const float u = Lerp(t.x, t.get_xMax(), normalized.x) / texture->get_width();
    const float v = Lerp(t.y, t.get_yMax(), normalized.y) / texture->get_height();
    try
    {
        return texture->GetPixelBilinear(u, v).a >= m_EventAlphaThreshold;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        System::Exception* failure = thrown.GetException();
        // Only the engine's own exception is taken as an unreadable texture; anything else goes on
        // to the caller. The error is logged on every such test, not just the first.
        if (!KestrumEngine::detail::IsInstanceOf(failure, corvane::ClassOf<KestrumEngine::KestrumException>()))
            throw;
        corvane::String* message = failure->get_Message();
        const std::string text =
            "Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. " +
            (message != nullptr ? message->ToUtf8() : std::string()) +
            " Also make sure to disable sprite packing for this sprite.";
        KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()), this);
        return true;
    }
}

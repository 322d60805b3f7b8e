/*
 * Works out style geometry from plain numbers: which state slot draws, where image and text go,
 * and how large a content wants to be. Nothing here measures text, reads a texture or keeps state
 * between calls, so a result depends on the arguments alone. Placement works on a rect that
 * already has the padding removed, while the size functions start from bare content and add the
 * padding at the end. A fixed width or height replaces the padded result, so it counts as the
 * outer size.
 */
#include "Runtime/IMGUI/GUIStyleLayout.h"

#include <algorithm>
#include <cmath>

namespace
{
// The background is held as an ID, and 0 means none. This test decides whether a state can be
// picked for an interaction.
bool HasBackground(const GUIStyleState& state)
{
    return state.m_Background != 0;
}

// The slot among the hover, focused and active candidates, or -1 for none.
int32_t PickInteractionSlot(const GUIStyle& style, int32_t hover, int32_t active, int32_t focused, bool isHover,
                            bool isActive, bool hasKeyboardFocus)
{
    // Later checks overwrite earlier ones, so active beats focused and focused beats hover.
    int32_t slot = -1;
    if (isHover && HasBackground(GetStyleState(style, hover)))
        slot = hover;
    if (hasKeyboardFocus)
    {
        // A focused control whose style has no focused background borrows the hover look, even
        // when the mouse is elsewhere.
        if (HasBackground(GetStyleState(style, focused)))
            slot = focused;
        else if (HasBackground(GetStyleState(style, hover)))
            slot = hover;
    }
    // Active also needs the mouse over the control, so a held control loses its pressed look while
    // the pointer is dragged off it and regains it on return.
    if (isHover && isActive && HasBackground(GetStyleState(style, active)))
        slot = active;
    return slot;
}

// Halves go up for either sign: 2.5 gives 3 and -2.5 gives -2. std::round would give -3 for the
// latter, so shapes crossing zero would shift unevenly.
float RoundToPixel(float value)
{
    return std::floor(value + 0.5f);
}

// Shrinks an image left of the text to the constraints.
Vector2f FitImageLeftOfText(Vector2f image, const Vector2f& text, const Vector2f& limit)
{
    // The width limit covers text and image together, whereas the height limit is compared with
    // the image alone. A limit of 0 or less means unconstrained.
    const Vector2f full = image;
    const bool heightBinds = limit.y > 0.0f && limit.y < full.y;
    const bool widthBinds = limit.x > 0.0f && limit.x < text.x + full.x;
    const bool byHeight = heightBinds && (!widthBinds || limit.y / full.y < limit.x / full.x);
    // Scales both sides by the same factor to keep the proportions: a 100 x 50 image under a
    // height limit of 25 becomes 50 x 25.
    if (byHeight)
        return Vector2f(full.x * limit.y / full.y, limit.y);
    if (widthBinds)
    {
        // The text keeps its width and the image takes what remains. A 100 x 50 image beside text
        // 40 wide with a width limit of 90 becomes 50 x 25.
        image.x = limit.x - text.x;
        image.y = full.y * image.x / full.x;
    }
    return image;
}

// Shrinks an image above the text to the constraints.
Vector2f FitImageAboveText(Vector2f image, const Vector2f& text, const Vector2f& limit)
{
    // Here the roles swap: the height limit covers text and image together, and the width limit is
    // compared with the image alone.
    const Vector2f full = image;
    const bool heightBinds = limit.y > 0.0f && limit.y < text.y + full.y;
    const bool widthBinds = limit.x > 0.0f && limit.x < full.x;
    const bool byHeight = heightBinds && (!widthBinds || limit.y / full.y < limit.x / full.x);
    // The text keeps its height and the image gets the rest. A 100 x 50 image over text 20 high
    // with a height limit of 45 is left 25 high, hence 50 wide.
    if (byHeight)
        return Vector2f(full.x * (limit.y - text.y) / full.y, limit.y - text.y);
    if (heightBinds || (limit.x > 0.0f && text.x > limit.x))
    {
        image.x = limit.x;
        image.y = full.y * limit.x / full.x;
    }
    return image;
}
}

const GUIStyleState& GetStyleState(const GUIStyle& style, int32_t slot)
{
    // The order must match GUIStyleStateSlot, since the slot number is the index. A slot outside 0
    // to 7 reads as the normal state, so callers always get a valid reference into the style.
    const GUIStyleState* states[] = {&style.m_Normal,   &style.m_Hover,   &style.m_Active,   &style.m_Focused,
                                     &style.m_OnNormal, &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused};
    return slot >= 0 && slot < 8 ? *states[slot] : style.m_Normal;
}

int32_t SelectStyleStateSlot(const GUIStyle& style, bool enabled, bool isHover, bool isActive, bool on,
                             bool hasKeyboardFocus)
{
    if (!on)
    {
        // A disabled control skips the interaction states. The normal slot is the last resort and
        // is returned even when it has no background.
        const int32_t slot = enabled ? PickInteractionSlot(style, kGUIStateHover, kGUIStateActive, kGUIStateFocused,
                                                           isHover, isActive, hasKeyboardFocus)
                                     : -1;
        return slot >= 0 ? slot : kGUIStateNormal;
    }
    // The same choice among the on slots, with one more fallback: when nothing interactive fits
    // and the on normal state has no background either, the control draws like one that is off.
    int32_t slot = enabled ? PickInteractionSlot(style, kGUIStateOnHover, kGUIStateOnActive, kGUIStateOnFocused,
                                                 isHover, isActive, hasKeyboardFocus)
                           : -1;
    if (slot < 0)
        slot = kGUIStateOnNormal;
    return HasBackground(GetStyleState(style, slot)) ? slot : kGUIStateNormal;
}

Rectf StyleContentRect(const GUIStyle& style, const Rectf& rect)
{
    const RectOffset& padding = style.m_Padding;
    // The size is not clamped, so padding larger than the rect gives a negative width or height.
    return Rectf(rect.x + padding.left, rect.y + padding.top, rect.width - padding.left - padding.right,
                 rect.height - padding.top - padding.bottom);
}

GUIContentPlacement LayoutStyleContent(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize,
                                       int32_t imagePosition, int32_t alignment, const Vector2f& contentOffset)
{
    const Rectf& c = contentRect;
    // An image of width 0 stands for no image. Skipping it also keeps the divisions by its width
    // below away from zero.
    if (imageSize.x > 0.0f)
    {
        float k = 1.0f;
        // The text is served first and the image shrinks into the remainder, never growing past
        // its own size. With a 100 x 20 rect, text 60 wide and a 64 x 32 image, both ratios are
        // 0.625 and the image becomes 40 x 20. When the text fills the whole width the scale is 0
        // and the image vanishes.
        if (imagePosition == 0)
            k = std::clamp(std::min((c.width - textSize.x) / imageSize.x, c.height / imageSize.y), 0.0f, 1.0f);
        else if (imagePosition == 1)
            k = std::clamp(std::min((c.height - textSize.y) / imageSize.y, c.width / imageSize.x), 0.0f, 1.0f);
        else if (imagePosition == 2)
            k = std::min({c.width / imageSize.x, c.height / imageSize.y, 1.0f});
        imageSize = Vector2f(RoundToPixel(imageSize.x * k), RoundToPixel(imageSize.y * k));
    }

    GUIContentPlacement placement{Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0), Vector2f(0.0f, 0.0f)};
    Vector2f& total = placement.totalSize;
    switch (imagePosition)
    {
    case 0: total = Vector2f(imageSize.x + textSize.x, std::max(imageSize.y, textSize.y)); break;
    case 1: total = Vector2f(std::max(imageSize.x, textSize.x), imageSize.y + textSize.y); break;
    case 2: total = imageSize; break;
    case 3: total = textSize; break;
    // An unknown image position yields all-zero rects, so nothing is drawn. The default case of
    // the second switch is therefore reached by the text-only position alone.
    default: return placement;
    }

    const bool knownAlignment = alignment >= 0 && alignment <= 8;
    // Alignments 0 to 8 run row by row through a 3 x 3 grid, the remainder being the column and
    // the quotient the row. Alignment 5 gives horizontal 1 and vertical 0.5, the right edge at mid
    // height. Other values anchor at the top left.
    const float horizontal = knownAlignment ? (alignment % 3) * 0.5f : 0.0f;
    const float vertical = knownAlignment ? (alignment / 3) * 0.5f : 0.0f;
    // The free space is shared out by the anchor factor: a total 80 wide in a rect 200 wide moves
    // 0, 60 or 120 to the right. Free space is negative when the content is too large, so centred
    // content then sticks out on both sides.
    const float x = RoundToPixel(contentOffset.x + c.x + horizontal * (c.width - total.x));
    const float y = RoundToPixel(contentOffset.y + c.y + vertical * (c.height - total.y));

    // Tested after scaling, because an image shrunk to width 0 must neither draw nor push the text
    // aside.
    const bool hasImage = imageSize.x > 0.0f;
    switch (imagePosition)
    {
    case 0:
        if (hasImage)
            placement.imageRect = Rectf(x, y + (total.y - imageSize.y) * 0.5f, imageSize.x, imageSize.y);
        // Both parts are centred on the taller one. The text starts one point after the image, and
        // that gap is not counted in totalSize.
        if (textSize.x > 0.0f)
            placement.textRect =
                Rectf(hasImage ? x + imageSize.x + 1.0f : x, y + (total.y - textSize.y) * 0.5f, textSize.x, textSize.y);
        break;
    case 1:
        placement.imageRect = Rectf(RoundToPixel(x + (total.x - imageSize.x) * 0.5f), y, imageSize.x, imageSize.y);
        placement.textRect =
            Rectf(RoundToPixel(x + (total.x - textSize.x) * 0.5f), y + imageSize.y, textSize.x, textSize.y);
        break;
    case 2:
        placement.imageRect = Rectf(RoundToPixel(x + (total.x - imageSize.x) * 0.5f), y, imageSize.x, imageSize.y);
        break;
    default: placement.textRect = Rectf(x, y, textSize.x, textSize.y); break;
    }
    return placement;
}

float StyleLineHeight(float fontLineSpacing, int32_t styleFontSize, int32_t fontOwnSize)
{
    // The line spacing belongs to the font's own size and scales linearly: spacing 18 at size 16
    // gives 36 for a style size of 32. If either size is 0 there is no ratio to form and the
    // spacing is used as it is.
    if (styleFontSize != 0 && fontOwnSize != 0)
        return fontLineSpacing * static_cast<float>(std::min(styleFontSize, 500)) / static_cast<float>(fontOwnSize);
    return fontLineSpacing;
}

Vector2f CalcStyleSize(const GUIStyle& style, const GUIContentMeasure& content, const Vector2f& constraints,
                       float lineHeight)
{
    // With both sides fixed, neither content nor padding matters.
    if (style.m_FixedWidth != 0.0f && style.m_FixedHeight != 0.0f)
        return Vector2f(style.m_FixedWidth, style.m_FixedHeight);
    const int32_t position = style.m_ImagePosition;
    // The has flags say what the content holds, and the image position says what the style shows.
    // A hidden part counts as zero size here, but its flag still takes part in the empty-content
    // test below.
    const Vector2f text = content.hasText && position != 2 ? content.textSize : Vector2f(0.0f, 0.0f);
    const Vector2f image = content.hasImage && position != 3 ? content.imageSize : Vector2f(0.0f, 0.0f);

    Vector2f size(0.0f, 0.0f);
    switch (position)
    {
    case 0:
    {
        const Vector2f fitted = image.x > 0.0f ? FitImageLeftOfText(image, text, constraints) : image;
        size = Vector2f(text.x + fitted.x, std::max(text.y, fitted.y));
        break;
    }
    case 1:
    {
        const Vector2f fitted = image.y > 0.0f ? FitImageAboveText(image, text, constraints) : image;
        size = Vector2f(std::max(text.x, fitted.x), text.y + fitted.y);
        break;
    }
    case 2: size = image; break;
    case 3: size = text; break;
    default: break;
    }
    // An empty content is still one line high.
    if (position != 2 && !content.hasImage && !content.hasText)
        size.y = lineHeight;

    const RectOffset& padding = style.m_Padding;
    size.x += static_cast<float>(padding.left + padding.right);
    size.y += static_cast<float>(padding.top + padding.bottom);
    // Applied after the padding, so one fixed side overrides its axis while the other stays
    // measured.
    if (style.m_FixedWidth != 0.0f)
        size.x = style.m_FixedWidth;
    if (style.m_FixedHeight != 0.0f)
        size.y = style.m_FixedHeight;
    return size;
}

float CalcStyleHeight(const GUIStyle& style, float imageHeight, float textHeight)
{
    if (style.m_FixedHeight != 0.0f)
        return style.m_FixedHeight;
    float height = 0.0f;
    switch (style.m_ImagePosition)
    {
    case 0: height = std::max(imageHeight, textHeight); break;
    case 1: height = imageHeight + textHeight; break;
    case 2: height = imageHeight; break;
    case 3: height = textHeight; break;
    default: break;
    }
    return height + static_cast<float>(style.m_Padding.top + style.m_Padding.bottom);
}

void CalcStyleMinMaxWidth(const GUIStyle& style, float textWidth, const GUIContentMeasure& content, float& minWidth,
                          float& maxWidth)
{
    if (style.m_FixedWidth != 0.0f)
    {
        minWidth = maxWidth = style.m_FixedWidth;
        return;
    }
    maxWidth = textWidth;
    // Text narrower than 32 keeps its own width as the minimum, since wrapping cannot make it need
    // more.
    minWidth = style.m_WordWrap ? std::min(textWidth, 32.0f) : textWidth;
    if (content.hasImage)
    {
        const float imageWidth = content.imageSize.x;
        switch (style.m_ImagePosition)
        {
        // Beside the text the image adds to both bounds, and above it only the wider part counts.
        // Wrapping text 120 wide beside an image 20 wide gives 52 and 140, and padding of 4 on
        // each side makes that 60 and 148.
        case 0:
            minWidth += imageWidth;
            maxWidth += imageWidth;
            break;
        case 1:
            minWidth = std::max(minWidth, imageWidth);
            maxWidth = std::max(maxWidth, imageWidth);
            break;
        case 2: minWidth = maxWidth = imageWidth; break;
        default: break;
        }
    }
    const float horizontalPadding = static_cast<float>(style.m_Padding.left + style.m_Padding.right);
    minWidth += horizontalPadding;
    maxWidth += horizontalPadding;
}

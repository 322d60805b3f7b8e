/*
 * Turns a textured rectangle into quads and holds the state that the draw modes share. A subclass
 * enters through FillFromUVRects, which stores the two UV rectangles and hands over to the fill
 * for the current draw mode; the fills append to the caller's position, UV and colour lists.
 * Mirroring is done by reversing UVs, so positions keep running from left to right and bottom to
 * top. The setters change a field and mark the widget as changed only when the value differs.
 */
#include "WidgetKit/Widgets/KitBasicSprite.h"

#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Services/QualitySettings.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Color;
using KestrumEngine::Color32;
using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

namespace
{
constexpr int32_t kLinearColorSpace = 1;

// Rounds the summed borders to a whole number, lifts an odd result to the next even one and
// returns at least 2: 12.4 gives 12, 13 gives 14 and 0 gives 2.
int32_t EvenedMinimum(float borders)
{
    const int32_t n = KitMath::RoundHalfEven(borders);
    return Mathf::Max(2, n + ((n & 1) != 0 ? 1 : 0));
}
}

// Besides the fill, the draw mode decides whether the borders count in the minimum width and
// height.
void KitBasicSprite::set_drawMode(KitSpriteDrawMode value)
{
    if (static_cast<int32_t>(value) == drawMode)
        return;
    drawMode = static_cast<int32_t>(value);
    FlagChanged(false);
}

void KitBasicSprite::set_mirror(KitSpriteMirror value)
{
    if (static_cast<int32_t>(value) == mirror)
        return;
    mirror = static_cast<int32_t>(value);
    FlagChanged(false);
}

void KitBasicSprite::set_fillDirection(KitFillSweep value)
{
    if (static_cast<int32_t>(value) == fillDirection)
        return;
    fillDirection = static_cast<int32_t>(value);
    isChanged = true;
}

void KitBasicSprite::set_invertFill(bool value)
{
    if (value == invertFill)
        return;
    invertFill = value;
    isChanged = true;
}

void KitBasicSprite::set_fillFraction(float value)
{
    const float clamped = Mathf::Saturate(value);
    // The comparison uses the clamped value, so setting 1.5 on a sprite that is already at 1
    // changes nothing and flags nothing.
    if (clamped == fillFraction)
        return;
    fillFraction = clamped;
    isChanged = true;
}

bool KitBasicSprite::get_bordered()
{
    const Vector4 border = get_borderInsets();
    return border.x != 0.0f || border.y != 0.0f || border.z != 0.0f || border.w != 0.0f;
}

// A mirrored axis has its two ends exchanged, so x0 may be greater than x1. An outer rectangle
// from 0.25 to 0.5 mirrored in X gives x0 = 0.5 and x1 = 0.25, and callers must interpolate from
// first to second without assuming an order.
Vector4 KitBasicSprite::get_drawingUVRect()
{
    const float x0 = outerUVRect.get_xMin();
    const float y0 = outerUVRect.get_yMin();
    const float x1 = outerUVRect.get_xMax();
    const float y1 = outerUVRect.get_yMax();
    return Vector4(MirroredX() ? x1 : x0, MirroredY() ? y1 : y0, MirroredX() ? x0 : x1, MirroredY() ? y0 : y1);
}

Color32 KitBasicSprite::get_drawColor()
{
    Color colour = get_color();
    // The colour's own alpha is replaced before premultiplying, so the colour channels are scaled
    // by the alpha that is really drawn.
    colour.a = effectiveAlpha;
    if (get_usesPremultipliedAlpha() && colour.a != 1.0f)
        colour = ZindleTools::PremultiplyAlpha(colour);
    if (KestrumEngine::QualitySettings::get_activeColorSpace() == kLinearColorSpace)
    {
        // This comes after premultiplying and leaves alpha alone; a channel of 0.5 becomes about
        // 0.218. Swapping the two steps would give other colours for translucent sprites.
        colour.r = Mathf::Pow(colour.r, 2.2f);
        colour.g = Mathf::Pow(colour.g, 2.2f);
        colour.b = Mathf::Pow(colour.b, 2.2f);
    }
    return Color32(colour);
}

Vector4 KitBasicSprite::ScaledBorder()
{
    return get_borderInsets() * get_pixelScale();
}

// In the two modes that draw borders, the widget may not get narrower than its left and right
// borders together. Scaled borders of 10 and 11 sum to 21, which is evened to 22, and the larger
// of that and the base minimum wins.
int32_t KitBasicSprite::get_minimumWidth()
{
    const KitSpriteDrawMode mode = get_drawMode();
    if (mode != KitSpriteDrawMode::NineSlice && mode != KitSpriteDrawMode::PerRegion)
        return KitWidget::get_minimumWidth();
    const Vector4 border = ScaledBorder();
    return Mathf::Max(KitWidget::get_minimumWidth(), EvenedMinimum(border.x + border.z));
}

int32_t KitBasicSprite::get_minimumHeight()
{
    const KitSpriteDrawMode mode = get_drawMode();
    if (mode != KitSpriteDrawMode::NineSlice && mode != KitSpriteDrawMode::PerRegion)
        return KitWidget::get_minimumHeight();
    const Vector4 border = ScaledBorder();
    return Mathf::Max(KitWidget::get_minimumHeight(), EvenedMinimum(border.y + border.w));
}

void KitBasicSprite::FillFromUVRects(Positions* positions, UVs* uvs, Colours* colours, KestrumEngine::Rect outer,
                                     KestrumEngine::Rect inner)
{
    // Both rectangles must be stored before the switch, because the fills take no UV arguments and
    // read these fields instead.
    outerUVRect = outer;
    innerUVRect = inner;
    switch (get_drawMode())
    {
    case KitSpriteDrawMode::Whole: FillWhole(positions, uvs, colours); break;
    case KitSpriteDrawMode::NineSlice: FillNineSlice(positions, uvs, colours); break;
    case KitSpriteDrawMode::Repeat: FillRepeat(positions, uvs, colours); break;
    case KitSpriteDrawMode::Progress: FillProgress(positions, uvs, colours); break;
    case KitSpriteDrawMode::PerRegion: FillPerRegion(positions, uvs, colours); break;
    }
}

// Appends corners in the order lower left, upper left, upper right, lower right. The arguments
// come in pairs per axis, x0 and x1 before y0 and y1, unlike the x, y, z, w order of the bounds
// vectors, so callers have to reorder them.
void KitBasicSprite::EmitQuad(Positions* positions, UVs* uvs, Colours* colours, float x0, float x1, float y0, float y1,
                              float u0, float u1, float t0, float t1, Color32 colour)
{
    positions->Add(KestrumEngine::Vector3(x0, y0, 0.0f));
    positions->Add(KestrumEngine::Vector3(x0, y1, 0.0f));
    positions->Add(KestrumEngine::Vector3(x1, y1, 0.0f));
    positions->Add(KestrumEngine::Vector3(x1, y0, 0.0f));
    uvs->Add(Vector2(u0, t0));
    uvs->Add(Vector2(u0, t1));
    uvs->Add(Vector2(u1, t1));
    uvs->Add(Vector2(u1, t0));
    // One colour per corner keeps the three lists the same length.
    for (int32_t i = 0; i < 4; ++i)
        colours->Add(colour);
}

void KitBasicSprite::FillWhole(Positions* positions, UVs* uvs, Colours* colours)
{
    const Vector4 v = get_drawingBounds();
    const Vector4 u = get_drawingUVRect();
    EmitQuad(positions, uvs, colours, v.x, v.z, v.y, v.w, u.x, u.z, u.y, u.w, get_drawColor());
}

// Computes four column and four row edges with matching UVs. With bounds from 0 to 100, a left
// border of 10 and a right one of 20, the columns lie at 0, 10, 80 and 100. Mirrored in X they lie
// at 0, 20, 90 and 100, and the U values run from the outer maximum down to the outer minimum, so
// each border keeps its own part of the picture.
void KitBasicSprite::SliceGrid(Vector4 border)
{
    const Vector4 v = get_drawingBounds();
    m_GridX[0] = v.x;
    m_GridX[3] = v.z;
    m_GridY[0] = v.y;
    m_GridY[3] = v.w;
    if (MirroredX())
    {
        m_GridX[1] = v.x + border.z;
        m_GridX[2] = v.z - border.x;
        m_GridU[0] = outerUVRect.get_xMax();
        m_GridU[1] = innerUVRect.get_xMax();
        m_GridU[2] = innerUVRect.get_xMin();
        m_GridU[3] = outerUVRect.get_xMin();
    }
    else
    {
        m_GridX[1] = v.x + border.x;
        m_GridX[2] = v.z - border.z;
        m_GridU[0] = outerUVRect.get_xMin();
        m_GridU[1] = innerUVRect.get_xMin();
        m_GridU[2] = innerUVRect.get_xMax();
        m_GridU[3] = outerUVRect.get_xMax();
    }
    if (MirroredY())
    {
        m_GridY[1] = v.y + border.w;
        m_GridY[2] = v.w - border.y;
        m_GridV[0] = outerUVRect.get_yMax();
        m_GridV[1] = innerUVRect.get_yMax();
        m_GridV[2] = innerUVRect.get_yMin();
        m_GridV[3] = outerUVRect.get_yMin();
    }
    else
    {
        m_GridY[1] = v.y + border.y;
        m_GridY[2] = v.w - border.w;
        m_GridV[0] = outerUVRect.get_yMin();
        m_GridV[1] = innerUVRect.get_yMin();
        m_GridV[2] = innerUVRect.get_yMax();
        m_GridV[3] = outerUVRect.get_yMax();
    }
}

void KitBasicSprite::FillNineSlice(Positions* positions, UVs* uvs, Colours* colours)
{
    const Vector4 border = ScaledBorder();
    // Without borders the sprite is one whole quad, and centerType is not consulted, so a hidden
    // centre has no effect here.
    if (border.x == 0.0f && border.y == 0.0f && border.z == 0.0f && border.w == 0.0f)
    {
        FillWhole(positions, uvs, colours);
        return;
    }
    SliceGrid(border);
    const Color32 colour = get_drawColor();
    const bool hideCentre = centerType == static_cast<int32_t>(KitRegionMode::Hidden);
    // Cell (c, r) spans edges c to c + 1 and r to r + 1, with c = 1 and r = 1 as the centre. This
    // gives nine quads, or eight with the centre hidden; a side without a border still adds its
    // quads, with no width or height.
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t r = 0; r < 3; ++r)
        {
            if (hideCentre && c == 1 && r == 1)
                continue;
            EmitQuad(positions, uvs, colours, m_GridX[c], m_GridX[c + 1], m_GridY[r], m_GridY[r + 1], m_GridU[c],
                     m_GridU[c + 1], m_GridV[r], m_GridV[r + 1], colour);
        }
}

// The inner rectangle is a fraction of the texture, so 0.25 of a texture 256 pixels wide at a
// scale of 0.5 makes a tile 32 units wide.
Vector2 KitBasicSprite::TileSize()
{
    KestrumEngine::Texture* texture = get_mainTexture();
    if (!KitAlive(texture))
        return Vector2(0.0f, 0.0f);
    const float scale = get_pixelScale();
    return Vector2(innerUVRect.width * static_cast<float>(texture->get_width()) * scale,
                   innerUVRect.height * static_cast<float>(texture->get_height()) * scale);
}

// One static array serves all sprites, so its contents hold only until the next fill that uses it.
// Corners must be appended to the output lists before another fill begins.
Vector2* KitBasicSprite::ScratchPositions()
{
    static Vector2 scratch[4];
    return scratch;
}

Vector2* KitBasicSprite::ScratchUVs()
{
    static Vector2 scratch[4];
    return scratch;
}

// The m_Grid arrays are not listed; the fills that read them call SliceGrid first, so their values
// need not outlive a fill.
CORVANE_DEFINE_CLASS(
    KitBasicSprite, WidgetKitAssembly, "", "KitBasicSprite", corvane::kClassPublic | corvane::kClassAbstract,
    CORVANE_FIELD(drawMode, corvane::kFieldPublic), CORVANE_FIELD(fillDirection, corvane::kFieldPublic),
    CORVANE_FIELD(fillFraction, corvane::kFieldPublic), CORVANE_FIELD(invertFill, corvane::kFieldPublic),
    CORVANE_FIELD(mirror, corvane::kFieldPublic), CORVANE_FIELD(innerUVRect, corvane::kFieldPublic),
    CORVANE_FIELD(outerUVRect, corvane::kFieldPublic), CORVANE_FIELD(centerType, corvane::kFieldPublic),
    CORVANE_FIELD(leftEdgeType, corvane::kFieldPublic), CORVANE_FIELD(rightEdgeType, corvane::kFieldPublic),
    CORVANE_FIELD(bottomEdgeType, corvane::kFieldPublic), CORVANE_FIELD(topEdgeType, corvane::kFieldPublic),
    CORVANE_METHOD(CutRadial), CORVANE_METHOD(CutRadialCorners), CORVANE_METHOD(EmitQuad),
    CORVANE_METHOD(FillFromUVRects), CORVANE_METHOD(FillNineSlice), CORVANE_METHOD(FillPerRegion),
    CORVANE_METHOD(FillProgress), CORVANE_METHOD(FillRepeat), CORVANE_METHOD(FillWhole), CORVANE_METHOD(get_bordered),
    CORVANE_METHOD(get_drawColor), CORVANE_METHOD(get_drawingUVRect), CORVANE_METHOD(get_minimumHeight),
    CORVANE_METHOD(get_minimumWidth), CORVANE_METHOD(get_pixelScale), CORVANE_METHOD(get_usesPremultipliedAlpha))

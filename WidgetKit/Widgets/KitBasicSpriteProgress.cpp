/*
 * Draws the part of a sprite given by its fill fraction, as a bar or as a dial. Bars shorten the
 * bounds and the UVs by the same fraction and emit one quad. Dials split the sprite into one, two
 * or four cells, turn the overall fraction into one fraction per cell, and cut each cell along a
 * ray from its pivot corner. The corners pass through the shared scratch arrays, which are
 * refilled for each cell and emitted at once.
 */
#include "ScriptAPI/Math/Mathf.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Widgets/KitBasicSprite.h"

using KestrumEngine::Color32;
using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

namespace kit_sprite_progress
{
constexpr float kHalfPi = 1.5707964f;

// The index of a point is its corner number: 0 lower left, 1 upper left, 2 upper right, 3 lower
// right. The radial cuts depend on this numbering.
void SetQuad(Vector2* points, float x0, float y0, float x1, float y1)
{
    points[0] = Vector2(x0, y0);
    points[1] = Vector2(x0, y1);
    points[2] = Vector2(x1, y1);
    points[3] = Vector2(x1, y0);
}

// The part of the full quad between the x and y fractions.
void SetPart(Vector2* points, const Vector4& full, float fx0, float fy0, float fx1, float fy1)
{
    // Interpolating from the first end to the second also works for mirrored UVs, where the first
    // end is the greater one.
    SetQuad(points, Mathf::Lerp(full.x, full.z, fx0), Mathf::Lerp(full.y, full.w, fy0),
            Mathf::Lerp(full.x, full.z, fx1), Mathf::Lerp(full.y, full.w, fy1));
}

void EmitScratch(KitBasicSprite::Positions* positions, KitBasicSprite::UVs* uvs, KitBasicSprite::Colours* colours,
                 const Vector2* p, const Vector2* t, Color32 colour)
{
    for (int32_t i = 0; i < 4; ++i)
    {
        positions->Add(KestrumEngine::Vector3(p[i].x, p[i].y, 0.0f));
        uvs->Add(t[i]);
        colours->Add(colour);
    }
}
}

using kit_sprite_progress::EmitScratch;
using kit_sprite_progress::kHalfPi;
using kit_sprite_progress::SetPart;
using kit_sprite_progress::SetQuad;

void KitBasicSprite::FillProgress(Positions* positions, UVs* uvs, Colours* colours)
{
    if (fillFraction < 0.001f)
        return;
    Vector4 v = get_drawingBounds();
    Vector4 u = get_drawingUVRect();
    const auto sweep = static_cast<KitFillSweep>(fillDirection);
    if (sweep == KitFillSweep::Horizontal)
    {
        // Bounds from 0 to 200 at a fraction of 0.25 leave 0 to 50, or 150 to 200 when inverted.
        // The UVs lose the same share, so the picture is cropped and not squeezed.
        const float width = (v.z - v.x) * fillFraction;
        const float uvWidth = (u.z - u.x) * fillFraction;
        if (invertFill)
        {
            v.x = v.z - width;
            u.x = u.z - uvWidth;
        }
        else
        {
            v.z = v.x + width;
            u.z = u.x + uvWidth;
        }
    }
    else if (sweep == KitFillSweep::Vertical)
    {
        const float height = (v.w - v.y) * fillFraction;
        const float uvHeight = (u.w - u.y) * fillFraction;
        if (invertFill)
        {
            v.y = v.w - height;
            u.y = u.w - uvHeight;
        }
        else
        {
            v.w = v.y + height;
            u.w = u.y + uvHeight;
        }
    }
    Vector2* p = ScratchPositions();
    Vector2* t = ScratchUVs();
    SetQuad(p, v.x, v.y, v.z, v.w);
    SetQuad(t, u.x, u.y, u.z, u.w);
    const Color32 colour = get_drawColor();
    const bool radial =
        sweep == KitFillSweep::QuarterTurn || sweep == KitFillSweep::HalfTurn || sweep == KitFillSweep::FullTurn;
    // A full dial needs no cut and falls through to the single quad at the end, as the bars do.
    if (fillFraction < 1.0f && radial)
    {
        if (sweep == KitFillSweep::QuarterTurn)
        {
            if (CutRadial(p, t, fillFraction, invertFill, 0))
                EmitScratch(positions, uvs, colours, p, t, colour);
            return;
        }
        if (sweep == KitFillSweep::HalfTurn)
        {
            for (int32_t side = 0; side < 2; ++side)
            {
                // Side 0 is the left half and side 1 the right half. Their pivots, corner 3 and
                // corner 0, meet at the middle of the bottom edge.
                const float fx0 = side == 0 ? 0.0f : 0.5f;
                SetPart(p, v, fx0, 0.0f, fx0 + 0.5f, 1.0f);
                SetPart(t, u, fx0, 0.0f, fx0 + 0.5f, 1.0f);
                // Each half covers half of the fraction. At 0.75 the left half gets 1.5, clamped
                // to 1, and the right half gets 0.5; inverting exchanges the two.
                const float value = fillFraction * 2.0f - static_cast<float>(invertFill ? 1 - side : side);
                if (CutRadial(p, t, Mathf::Saturate(value), !invertFill, KitMath::WrapToCount(side + 3, 4)))
                    EmitScratch(positions, uvs, colours, p, t, colour);
            }
            return;
        }
        static constexpr float kQuadrants[4][4] = {
            {0.0f, 0.0f, 0.5f, 0.5f}, {0.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f, 1.0f}, {0.5f, 0.0f, 1.0f, 0.5f}};
        for (int32_t q = 0; q < 4; ++q)
        {
            const float* part = kQuadrants[q];
            SetPart(p, v, part[0], part[1], part[2], part[3]);
            SetPart(t, u, part[0], part[1], part[2], part[3]);
            // The corner opposite the quadrant's own position is the one at the sprite's centre:
            // the lower left quadrant, q = 0, pivots on its upper right corner, 2.
            const int32_t c = KitMath::WrapToCount(q + 2, 4);
            // The quadrants fill one after another from the top, counterclockwise, or clockwise
            // when inverted. At 0.625 the scaled value is 2.5, so upper left and lower left are
            // full, lower right is half filled and upper right is empty.
            const float value = fillFraction * 4.0f - static_cast<float>(invertFill ? c : 3 - c);
            if (CutRadial(p, t, Mathf::Saturate(value), invertFill, c))
                EmitScratch(positions, uvs, colours, p, t, colour);
        }
        return;
    }
    EmitScratch(positions, uvs, colours, p, t, colour);
}

bool KitBasicSprite::CutRadial(Vector2* positions, Vector2* uvs, float fraction, bool invert, int32_t corner)
{
    if (fraction < 0.001f)
        return false;
    // Odd corners have their neighbours on exchanged axes, so the sense of the sweep is reversed
    // for them.
    const bool flipped = invert != ((corner & 1) == 1);
    if (fraction > 0.999f && !flipped)
        return true;
    // A flipped cell keeps the far side of the ray, so its angle shrinks as the fraction grows. At
    // fraction 1 the angle is 0 and the cut moves no corner.
    const float angle = (flipped ? 1.0f - Mathf::Saturate(fraction) : Mathf::Saturate(fraction)) * kHalfPi;
    const float cosine = Mathf::Cos(angle);
    const float sine = Mathf::Sin(angle);
    // Positions and UVs get the same cut, which keeps the picture in place. The sine and cosine
    // are passed by value, so the scaling done in the first call does not reach the second.
    CutRadialCorners(positions, cosine, sine, flipped, corner);
    CutRadialCorners(uvs, cosine, sine, flipped, corner);
    return true;
}

// Moves corners so that the quad ends at a ray from the pivot. Dividing the smaller of sine and
// cosine by the larger finds where the ray meets the cell's edge. For corner 0 of a unit cell at
// 30 degrees, not inverted, 0.5 / 0.866 gives 0.577; corners 1 and 2 both land on (1, 0.577),
// leaving a triangle.
void KitBasicSprite::CutRadialCorners(Vector2* p, float cosine, float sine, bool invert, int32_t corner)
{
    const int32_t i0 = corner;
    const int32_t i1 = KitMath::WrapToCount(corner + 1, 4);
    const int32_t i2 = KitMath::WrapToCount(corner + 2, 4);
    const int32_t i3 = KitMath::WrapToCount(corner + 3, 4);
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    if ((corner & 1) == 1)
    {
        if (sine > cosine)
        {
            cosine /= sine;
            sine = 1.0f;
            if (invert)
            {
                p[i1].x = lerp(p[i0].x, p[i2].x, cosine);
                p[i2].x = p[i1].x;
            }
        }
        else if (cosine > sine)
        {
            sine /= cosine;
            cosine = 1.0f;
            if (!invert)
            {
                p[i2].y = lerp(p[i0].y, p[i2].y, sine);
                p[i3].y = p[i2].y;
            }
        }
        else
        {
            cosine = 1.0f;
            sine = 1.0f;
        }
        if (invert)
            p[i1].y = lerp(p[i0].y, p[i2].y, sine);
        else
            p[i3].x = lerp(p[i0].x, p[i2].x, cosine);
        return;
    }
    if (cosine > sine)
    {
        sine /= cosine;
        cosine = 1.0f;
        if (!invert)
        {
            // The opposite corner's height is read before the next line overwrites it, so these
            // two lines must keep their order.
            p[i1].y = lerp(p[i0].y, p[i2].y, sine);
            p[i2].y = p[i1].y;
        }
    }
    else if (sine > cosine)
    {
        cosine /= sine;
        sine = 1.0f;
        if (invert)
        {
            p[i2].x = lerp(p[i0].x, p[i2].x, cosine);
            p[i3].x = p[i2].x;
        }
    }
    else
    {
        cosine = 1.0f;
        sine = 1.0f;
    }
    // The step above changed the opposite corner on the other axis only, so the coordinate read
    // here is still the full extent.
    if (invert)
        p[i3].y = lerp(p[i0].y, p[i2].y, sine);
    else
        p[i1].x = lerp(p[i0].x, p[i2].x, cosine);
}

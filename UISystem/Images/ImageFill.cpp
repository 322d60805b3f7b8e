/*
 * Builds the mesh of a filled image, whose fill amount decides how much of the sprite shows.
 * Straight fills shorten one axis of the box and of the texture rectangle by the same fraction.
 * Radial fills split the box into one, two or four parts, give each part its share of the amount
 * and cut it along a hand turning about one of its corners. Positions and texture coordinates go
 * through the same steps, so the picture is revealed in place and not squeezed.
 */
#include "ScriptAPI/Rendering/SpriteDataUtility.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Images/ImageMeshing.h"

#include <algorithm>
#include <cmath>

using image_mesh::Lerp;
using KestrumEngine::Color32;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;
using KestrumEngine::Sprites::DataUtility;
using KestrumEngine::UI::FillMethod;
using KestrumEngine::UI::Image;
using KestrumEngine::UI::ImageType;

namespace
{
// Corners: 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
using Quad = Vector3[4];

// Origins are not range-checked when set, so corner numbers are taken modulo 4 before they index.
int Mod4(int value)
{
    // The % operator keeps the sign of its left side, so -1 % 4 is -1; adding 4 and reducing again
    // gives 3.
    return ((value % 4) + 4) % 4;
}

// Folds two corners of the quad onto the hand's line through corner k.
void RadialCutCorners(Quad& a, float cos, float sin, bool invert, int corner)
{
    // i0 is the pivot and i2 the corner diagonally opposite. Going round from an even corner, i1
    // shares the pivot's x; from an odd corner it shares the pivot's y. That swap is why the two
    // branches below mirror each other.
    const int i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
    if ((corner & 1) == 1)
    {
        // Dividing by the larger component stretches the hand until it meets the quad's far edge,
        // so the smaller one becomes the fraction along that edge. When the hand leaves through
        // the side that is cut away, the opposite corner must move too. That step changes one axis
        // and the last step reads the other, so i2 still supplies an unmoved value there.
        if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                a[i1].x = Lerp(a[i0].x, a[i2].x, cos);
                a[i2].x = a[i1].x;
            }
        }
        else if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                a[i2].y = Lerp(a[i0].y, a[i2].y, sin);
                a[i3].y = a[i2].y;
            }
        }
        else
        {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (!invert)
            a[i3].x = Lerp(a[i0].x, a[i2].x, cos);
        else
            a[i1].y = Lerp(a[i0].y, a[i2].y, sin);
    }
    else
    {
        if (cos > sin)
        {
            sin /= cos;
            cos = 1.0f;
            if (!invert)
            {
                a[i1].y = Lerp(a[i0].y, a[i2].y, sin);
                a[i2].y = a[i1].y;
            }
        }
        else if (sin > cos)
        {
            cos /= sin;
            sin = 1.0f;
            if (invert)
            {
                a[i2].x = Lerp(a[i0].x, a[i2].x, cos);
                a[i3].x = a[i2].x;
            }
        }
        else
        {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert)
            a[i3].y = Lerp(a[i0].y, a[i2].y, sin);
        else
            a[i1].x = Lerp(a[i0].x, a[i2].x, cos);
    }
}

// Whether any of the quad is drawn at the fill; cuts it along the hand when only part is.
bool RadialCut(Quad& positions, Quad& uvs, float fill, bool invert, int corner)
{
    if (fill < 0.001f)
        return false;
    // Neighbouring corners see the same turning direction from opposite axes, so odd corners flip
    // the flag to keep one sense of rotation all round the quad.
    if ((corner & 1) == 1)
        invert = !invert;
    // A full inverted fill needs no shortcut: its angle becomes 0 and the cut leaves the corners
    // where they are.
    if (!invert && fill > 0.999f)
        return true;
    // Example on a unit quad with corner 0, invert true and fill 0.25: the angle is 0.75 of a
    // quarter turn, 67.5 degrees, and cos / sin is 0.414. Corners 2 and 3 both land on (0.414, 1),
    // leaving a triangle along the left edge that spans 22.5 degrees.
    float angle = std::clamp(fill, 0.0f, 1.0f);
    if (invert)
        angle = 1.0f - angle;
    angle *= 1.5707964f;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    RadialCutCorners(positions, cos, sin, invert, corner);
    RadialCutCorners(uvs, cos, sin, invert, corner);
    return true;
}

// The part of the quad between the fractions, in both arrays.
void SetPart(Quad& positions, Quad& uvs, const Vector4& box, const Vector4& texture, float fx0, float fx1, float fy0,
             float fy1)
{
    // Every x and y is written anew, which also undoes the corners a cut moved in the previous
    // pass of the caller's loop.
    positions[0].x = positions[1].x = Lerp(box.x, box.z, fx0);
    positions[2].x = positions[3].x = Lerp(box.x, box.z, fx1);
    positions[0].y = positions[3].y = Lerp(box.y, box.w, fy0);
    positions[1].y = positions[2].y = Lerp(box.y, box.w, fy1);
    uvs[0].x = uvs[1].x = Lerp(texture.x, texture.z, fx0);
    uvs[2].x = uvs[3].x = Lerp(texture.x, texture.z, fx1);
    uvs[0].y = uvs[3].y = Lerp(texture.y, texture.w, fy0);
    uvs[1].y = uvs[2].y = Lerp(texture.y, texture.w, fy1);
}
}

void Image::GenerateFilledSprite(VertexHelper* vertices, bool preserveAspect)
{
    // Cleared before the early return, so that an amount near 0 leaves an empty mesh and not the
    // previous one.
    vertices->Clear();
    if (m_FillAmount < 0.001f)
        return;
    Vector4 box = GetDrawingDimensions(preserveAspect);
    Vector4 texture = DataUtility::GetOuterUV(get_overrideSprite());
    const float amount = m_FillAmount;
    const Color32 color(m_Color);

    if (m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical)
    {
        // These are references into box and texture, so the writes below change the corners built
        // from them. With x from 0 to 200 and amount 0.25, origin 1 keeps 150 to 200 and any other
        // origin keeps 0 to 50.
        float& low = m_FillMethod == FillMethod::Horizontal ? box.x : box.y;
        float& high = m_FillMethod == FillMethod::Horizontal ? box.z : box.w;
        float& textureLow = m_FillMethod == FillMethod::Horizontal ? texture.x : texture.y;
        float& textureHigh = m_FillMethod == FillMethod::Horizontal ? texture.z : texture.w;
        const float revealed = (textureHigh - textureLow) * amount;
        if (m_FillOrigin == 1)
        {
            low = high - (high - low) * amount;
            textureLow = textureHigh - revealed;
        }
        else
        {
            high = low + (high - low) * amount;
            textureHigh = textureLow + revealed;
        }
    }

    Quad positions = {Vector3(box.x, box.y, 0), Vector3(box.x, box.w, 0), Vector3(box.z, box.w, 0),
                      Vector3(box.z, box.y, 0)};
    Quad uvs = {Vector3(texture.x, texture.y, 0), Vector3(texture.x, texture.w, 0), Vector3(texture.z, texture.w, 0),
                Vector3(texture.z, texture.y, 0)};

    if (amount >= 1.0f || m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical)
    {
        image_mesh::AddQuad(vertices, positions, color, uvs);
        return;
    }
    if (m_FillMethod == FillMethod::Radial90)
    {
        if (RadialCut(positions, uvs, amount, m_FillClockwise, Mod4(m_FillOrigin)))
            image_mesh::AddQuad(vertices, positions, color, uvs);
        return;
    }
    if (m_FillMethod == FillMethod::Radial180)
    {
        // The halves meet at the middle of one edge, which is the pivot: bottom for origin 0, left
        // for 1, top for 2, right for 3. Clockwise, side 0 fills before side 1. At amount 0.75
        // side 0 gets 1.5, clamped to 1, and side 1 gets 0.5; counterclockwise the shares swap.
        for (int side = 0; side < 2; ++side)
        {
            const int even = m_FillOrigin > 1 ? 1 : 0;
            float fx0 = 0, fx1 = 1, fy0 = 0, fy1 = 1;
            if (m_FillOrigin == 0 || m_FillOrigin == 2)
            {
                fx0 = side == even ? 0.0f : 0.5f;
                fx1 = side == even ? 0.5f : 1.0f;
            }
            else
            {
                fy0 = side == even ? 0.5f : 0.0f;
                fy1 = side == even ? 1.0f : 0.5f;
            }
            SetPart(positions, uvs, box, texture, fx0, fx1, fy0, fy1);
            const float value =
                std::clamp(m_FillClockwise ? amount * 2.0f - side : amount * 2.0f - (1 - side), 0.0f, 1.0f);
            if (RadialCut(positions, uvs, value, m_FillClockwise, Mod4(side + m_FillOrigin + 3)))
                image_mesh::AddQuad(vertices, positions, color, uvs);
        }
        return;
    }
    if (m_FillMethod == FillMethod::Radial360)
    {
        // Each quarter is named after the box corner it touches, and its own opposite corner,
        // (corner + 2) % 4, is the centre of the box. The origin shifts which quarter fills first.
        // Clockwise at amount 0.6 the total is 2.4, so k = 0 and 1 are full, k = 2 gets 0.4 and k
        // = 3 is not drawn.
        for (int corner = 0; corner < 4; ++corner)
        {
            const bool left = corner < 2;
            const bool bottom = corner == 0 || corner == 3;
            SetPart(positions, uvs, box, texture, left ? 0.0f : 0.5f, left ? 0.5f : 1.0f, bottom ? 0.0f : 0.5f,
                    bottom ? 0.5f : 1.0f);
            const int k = Mod4(corner + m_FillOrigin);
            const float value = std::clamp(m_FillClockwise ? amount * 4.0f - k : amount * 4.0f - (3 - k), 0.0f, 1.0f);
            if (RadialCut(positions, uvs, value, m_FillClockwise, (corner + 2) % 4))
                image_mesh::AddQuad(vertices, positions, color, uvs);
        }
    }
}

/*
 * Builds the mesh of a tiled image: the sprite's centre repeated over the inner region, its edge
 * strips repeated along the sides and its four corners drawn once. Tiles start at the lower-left
 * of the inner region, and the last row and column are trimmed together with their texture
 * coordinates. Before any quad is added, the tile size is checked and the vertices are counted,
 * because the loops rely on a positive step. Sizes that fail are replaced by one tile as large as
 * the region.
 */
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteDataUtility.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Images/ImageMeshing.h"

#include <cmath>

using KestrumEngine::Color32;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;
using KestrumEngine::Sprites::DataUtility;
using KestrumEngine::UI::FillMethod;
using KestrumEngine::UI::Image;
using KestrumEngine::UI::ImageType;

namespace
{
// Shared by all images and not reset here, so only the first bad tile size is reported.
bool s_WarnedAboutTileSize = false;

// The vertices the tiled layout would make: the centre tiles and, with borders, one edge quad per
// row and per column on both sides and the four corners.
double TiledVertexCount(double regionWidth, double regionHeight, double tileWidth, double tileHeight, bool fillCenter,
                        bool hasBorder)
{
    // Trimmed tiles count as whole ones, and doubles hold counts that would overflow an int. A
    // region of 100 by 50 with tiles of 30 by 30 has 4 columns and 2 rows: 8 centre quads, 12 edge
    // quads and 4 corners make 96 vertices.
    const double columns = regionWidth > 0.0 ? std::ceil(regionWidth / tileWidth) : 0.0;
    const double rows = regionHeight > 0.0 ? std::ceil(regionHeight / tileHeight) : 0.0;
    double quads = fillCenter ? columns * rows : 0.0;
    if (hasBorder)
        quads += 2.0 * rows + 2.0 * columns + 4.0;
    return 4.0 * quads;
}
}

void Image::GenerateTiledSprite(VertexHelper* vertices)
{
    KestrumEngine::Sprite* sprite = get_overrideSprite();
    const Vector4 outer = DataUtility::GetOuterUV(sprite);
    const Vector4 inner = DataUtility::GetInnerUV(sprite);
    const Vector4 pixelBorder = sprite->get_border();
    const Rect spriteRect = sprite->get_rect();
    const Rect r = GetPixelAdjustedRect();
    const float unit = get_pixelsPerUnit();

    // Sprite pixels become canvas units: a sprite 64 wide with borders of 8 and 2 pixels per unit
    // gives tiles 24 wide.
    float tileWidth = (spriteRect.width - pixelBorder.x - pixelBorder.z) / unit;
    float tileHeight = (spriteRect.height - pixelBorder.y - pixelBorder.w) / unit;
    const Vector4 b = AdjustBorders(pixelBorder / unit, r);
    const Vector2 uvMin(inner.x, inner.y);
    const Vector2 uvMax(inner.z, inner.w);
    // The inner region is measured from the rect's lower-left corner; origin is added only when a
    // quad is emitted.
    const float xMin = b.x, xMax = r.width - b.z, yMin = b.y, yMax = r.height - b.w;

    vertices->Clear();
    // Borders that use up the whole sprite leave no centre to repeat, so the region itself becomes
    // the tile.
    if (tileWidth == 0.0f)
        tileWidth = xMax - xMin;
    if (tileHeight == 0.0f)
        tileHeight = yMax - yMin;
    // Borders wider than the sprite give a negative tile, which would never end the rows, and a
    // tile close to 0 would make more quads than a mesh holds: the centre is then stretched once.
    if ((xMax > xMin && !(tileWidth > 0.0f)) || (yMax > yMin && !(tileHeight > 0.0f)) ||
        TiledVertexCount(xMax - xMin, yMax - yMin, tileWidth, tileHeight, m_FillCenter, get_hasBorder()) >=
            kMaxTiledVertices)
    {
        if (!s_WarnedAboutTileSize)
        {
            s_WarnedAboutTileSize = true;
            KestrumEngine::Debug::LogWarning(
                corvane::String::New("Tiled image: the tile size is not positive or makes too many tiles; the centre "
                                     "is stretched instead."),
                this);
        }
        // Both axes are replaced even if only one was bad, so the edge strips are stretched along
        // with the centre.
        tileWidth = xMax - xMin;
        tileHeight = yMax - yMin;
    }

    const Color32 color(m_Color);
    const Vector2 origin(r.x, r.y);
    // Without the centre only the border frame is drawn; with no border either, the mesh stays
    // empty.
    if (m_FillCenter)
    {
        // An empty region makes no pass, as its start is not below its end. That is why the check
        // above lets a tile that is not positive through on such an axis.
        for (float y1 = yMin; y1 < yMax; y1 += tileHeight)
        {
            float y2 = y1 + tileHeight;
            Vector2 clipped = uvMax;
            if (y2 > yMax)
            {
                // Must be worked out before y2 is trimmed, since y2 - y1 is still the full tile
                // here. With 10 left of a tile of 30 and v from 0.2 to 0.8, the quad ends at 0.4.
                clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
                y2 = yMax;
            }
            // The last column of the row before may have trimmed this; without the reset every
            // tile of the next row would be cut as well.
            clipped.x = uvMax.x;
            for (float x1 = xMin; x1 < xMax; x1 += tileWidth)
            {
                float x2 = x1 + tileWidth;
                if (x2 > xMax)
                {
                    clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
                    x2 = xMax;
                }
                image_mesh::AddQuad(vertices, Vector2(x1, y1) + origin, Vector2(x2, y2) + origin, color, uvMin,
                                    clipped);
            }
        }
    }
    if (!get_hasBorder())
        return;

    // Starts again from the full tile, because the centre loops may have left trimmed values
    // behind.
    Vector2 clipped = uvMax;
    for (float y1 = yMin; y1 < yMax; y1 += tileHeight)
    {
        float y2 = y1 + tileHeight;
        if (y2 > yMax)
        {
            clipped.y = uvMin.y + (uvMax.y - uvMin.y) * (yMax - y1) / (y2 - y1);
            y2 = yMax;
        }
        // The side strips repeat along y only; across, they span the border from the outer to the
        // inner texture edge.
        image_mesh::AddQuad(vertices, Vector2(0.0f, y1) + origin, Vector2(xMin, y2) + origin, color,
                            Vector2(outer.x, uvMin.y), Vector2(uvMin.x, clipped.y));
        image_mesh::AddQuad(vertices, Vector2(xMax, y1) + origin, Vector2(r.width, y2) + origin, color,
                            Vector2(uvMax.x, uvMin.y), Vector2(outer.z, clipped.y));
    }
    // The rows may have trimmed y, and the columns below trim x.
    clipped = uvMax;
    for (float x1 = xMin; x1 < xMax; x1 += tileWidth)
    {
        float x2 = x1 + tileWidth;
        if (x2 > xMax)
        {
            clipped.x = uvMin.x + (uvMax.x - uvMin.x) * (xMax - x1) / (x2 - x1);
            x2 = xMax;
        }
        image_mesh::AddQuad(vertices, Vector2(x1, 0.0f) + origin, Vector2(x2, yMin) + origin, color,
                            Vector2(uvMin.x, outer.y), Vector2(clipped.x, uvMin.y));
        image_mesh::AddQuad(vertices, Vector2(x1, yMax) + origin, Vector2(x2, r.height) + origin, color,
                            Vector2(uvMin.x, uvMax.y), Vector2(clipped.x, outer.w));
    }
    // The corners are neither repeated nor trimmed, and are drawn whether or not the centre is
    // filled.
    image_mesh::AddQuad(vertices, Vector2(0.0f, 0.0f) + origin, Vector2(xMin, yMin) + origin, color,
                        Vector2(outer.x, outer.y), Vector2(uvMin.x, uvMin.y));
    image_mesh::AddQuad(vertices, Vector2(xMax, 0.0f) + origin, Vector2(r.width, yMin) + origin, color,
                        Vector2(uvMax.x, outer.y), Vector2(outer.z, uvMin.y));
    image_mesh::AddQuad(vertices, Vector2(0.0f, yMax) + origin, Vector2(xMin, r.height) + origin, color,
                        Vector2(outer.x, uvMax.y), Vector2(uvMin.x, outer.w));
    image_mesh::AddQuad(vertices, Vector2(xMax, yMax) + origin, Vector2(r.width, r.height) + origin, color,
                        Vector2(uvMax.x, uvMax.y), Vector2(outer.z, outer.w));
}

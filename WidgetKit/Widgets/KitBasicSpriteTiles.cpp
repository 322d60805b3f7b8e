/*
 * Fills a sprite with repeated copies of its inner UV rectangle, over the whole widget or region
 * by region. Both fills work out a tile size, describe each area as a run and let one shared loop
 * lay the tiles. The per-region fill first splits the widget with the nine-slice grid, then
 * decides for each cell whether to skip, stretch or tile it.
 */
#include "ScriptAPI/Math/Mathf.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Widgets/KitBasicSprite.h"

#include <utility>

using KestrumEngine::Color32;
using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

namespace kit_sprite_tiles
{
// Tiles a cell from its lower-left corner, rows bottom to top and tiles left to right; only the
// last tile of a row or column is cut, its UV range shortened in proportion.
struct TileRun
{
    float x0, x1, y0, y1;
    float u0, u1, v0, v1;
    float tileWidth, tileHeight;
};

// Needs tile sizes above zero for a cell that has any extent, or the loops would not advance; both
// callers see to this. A cell 100 wide with tiles of 40 gets widths of 40, 40 and 20, the last one
// ending halfway through the U range.
void EmitTiles(KitBasicSprite::Positions* positions, KitBasicSprite::UVs* uvs, KitBasicSprite::Colours* colours,
               const TileRun& run, Color32 colour)
{
    for (float y0 = run.y0; y0 < run.y1; y0 += run.tileHeight)
    {
        float y1 = y0 + run.tileHeight;
        float vEnd = run.v1;
        if (y1 > run.y1)
        {
            vEnd = Mathf::Lerp(run.v0, run.v1, (run.y1 - y0) / run.tileHeight);
            y1 = run.y1;
        }
        for (float x0 = run.x0; x0 < run.x1; x0 += run.tileWidth)
        {
            float x1 = x0 + run.tileWidth;
            float uEnd = run.u1;
            if (x1 > run.x1)
            {
                uEnd = Mathf::Lerp(run.u0, run.u1, (run.x1 - x0) / run.tileWidth);
                x1 = run.x1;
            }
            KitBasicSprite::EmitQuad(positions, uvs, colours, x0, x1, y0, y1, run.u0, uEnd, run.v0, vEnd, colour);
        }
    }
}
}

using kit_sprite_tiles::TileRun;

void KitBasicSprite::FillRepeat(Positions* positions, UVs* uvs, Colours* colours)
{
    if (!KitAlive(get_mainTexture()))
        return;
    const Vector2 tile = TileSize();
    // A tile under 2 units on either axis draws nothing, which also bounds the number of quads for
    // a given widget size.
    if (tile.x < 2.0f || tile.y < 2.0f)
        return;
    const Vector4 v = get_drawingBounds();
    TileRun run{v.x,
                v.z,
                v.y,
                v.w,
                innerUVRect.get_xMin(),
                innerUVRect.get_xMax(),
                innerUVRect.get_yMin(),
                innerUVRect.get_yMax(),
                tile.x,
                tile.y};
    // Exchanging the UV ends flips each tile in place, while tiles are still laid from the left
    // and cut at the right.
    if (MirroredX())
        std::swap(run.u0, run.u1);
    if (MirroredY())
        std::swap(run.v0, run.v1);
    kit_sprite_tiles::EmitTiles(positions, uvs, colours, run, get_drawColor());
}

void KitBasicSprite::FillPerRegion(Positions* positions, UVs* uvs, Colours* colours)
{
    if (!KitAlive(get_mainTexture()))
        return;
    const Vector4 border = ScaledBorder();
    if (border.x == 0.0f && border.y == 0.0f && border.z == 0.0f && border.w == 0.0f)
    {
        FillWhole(positions, uvs, colours);
        return;
    }
    Vector2 tile = TileSize();
    // Tiny tiles are raised to 1 unit here instead of ending the fill, because the other regions
    // still have to be drawn; a step of 0 would never finish a row.
    tile.x = Mathf::Max(tile.x, 1.0f);
    tile.y = Mathf::Max(tile.y, 1.0f);
    SliceGrid(border);
    const Color32 colour = get_drawColor();
    const auto hidden = [](int32_t mode) { return mode == static_cast<int32_t>(KitRegionMode::Hidden); };
    const auto repeated = [](int32_t mode) { return mode == static_cast<int32_t>(KitRegionMode::Repeated); };
    // The middle entries are never read: the centre takes centerType, and the other cells look up
    // only indices 0 and 2.
    const int32_t columnModes[3] = {leftEdgeType, 0, rightEdgeType};
    const int32_t rowModes[3] = {bottomEdgeType, 0, topEdgeType};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t r = 0; r < 3; ++r)
        {
            TileRun run{m_GridX[c],     m_GridX[c + 1], m_GridY[r],     m_GridY[r + 1], m_GridU[c],
                        m_GridU[c + 1], m_GridV[r],     m_GridV[r + 1], tile.x,         tile.y};
            int32_t mode = static_cast<int32_t>(KitRegionMode::Stretched);
            if (c == 1 && r == 1)
                mode = centerType;
            else if (c == 1)
            {
                mode = rowModes[r];
                // Top and bottom edges repeat along their width only. The tile is made as tall as
                // the border, so a border of 12 gets one row of height 12.
                run.tileHeight = run.y1 - run.y0;
            }
            else if (r == 1)
            {
                mode = columnModes[c];
                run.tileWidth = run.x1 - run.x0;
            }
            else if (hidden(rowModes[r]) && hidden(columnModes[c]))
                continue;
            // A corner has no mode of its own. It is dropped above when both edges beside it are
            // hidden, and is otherwise stretched.
            if (hidden(mode) && !(c != 1 && r != 1))
                continue;
            // An edge tile spans its cell across, so a cell of no height or width emits nothing.
            if (repeated(mode) && (c == 1 || r == 1))
                kit_sprite_tiles::EmitTiles(positions, uvs, colours, run, colour);
            else
                EmitQuad(positions, uvs, colours, run.x0, run.x1, run.y0, run.y1, run.u0, run.u1, run.v0, run.v1,
                         colour);
        }
}

#pragma once

#include "ScriptAPI/Math/Rect.h"
#include "WidgetKit/Kernel/KitWidget.h"

#include <cstdint>

enum class KitSpriteDrawMode : int32_t
{
    Whole = 0,
    NineSlice = 1,
    Repeat = 2,
    Progress = 3,
    PerRegion = 4,
};

enum class KitFillSweep : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    QuarterTurn = 2,
    HalfTurn = 3,
    FullTurn = 4,
};

enum class KitSpriteMirror : int32_t
{
    None = 0,
    MirrorX = 1,
    MirrorY = 2,
    MirrorBoth = 3,
};

enum class KitRegionMode : int32_t
{
    Hidden = 0,
    Stretched = 1,
    Repeated = 2,
};

// A widget that draws a rectangle of a texture: whole, as a nine-slice frame, as repeated tiles,
// partly filled as a bar or dial, or as nine regions each stretched, tiled or hidden. A subclass
// picks the texture rectangle and calls FillFromUVRects with its outer and inner UV rectangles.
class KitBasicSprite : public KitWidget
{
    CORVANE_CLASS(KitBasicSprite, KitWidget)

    using Positions = KitGrowableList<KestrumEngine::Vector3>;
    using UVs = KitGrowableList<KestrumEngine::Vector2>;
    using Colours = KitGrowableList<KestrumEngine::Color32>;

    virtual KitSpriteDrawMode get_drawMode() { return static_cast<KitSpriteDrawMode>(drawMode); }
    virtual void set_drawMode(KitSpriteDrawMode value);
    virtual bool get_usesPremultipliedAlpha() { return false; }
    // Widget units per picture pixel.
    virtual float get_pixelScale() { return 1.0f; }

    void set_mirror(KitSpriteMirror value);
    void set_fillDirection(KitFillSweep value);
    void set_invertFill(bool value);
    float get_fillFraction() { return fillFraction; }
    // Kept within 0..1.
    void set_fillFraction(float value);
    bool get_bordered();
    // The outer UV rectangle as (x0, y0, x1, y1) with the mirror applied.
    KestrumEngine::Vector4 get_drawingUVRect();
    KestrumEngine::Color32 get_drawColor();
    int32_t get_minimumWidth() override;
    int32_t get_minimumHeight() override;

    void FillFromUVRects(Positions* positions, UVs* uvs, Colours* colours, KestrumEngine::Rect outer,
                         KestrumEngine::Rect inner);

    // True when the cell is to be drawn; cuts the quad's corners to the fraction of a quarter turn.
    static bool CutRadial(KestrumEngine::Vector2* positions, KestrumEngine::Vector2* uvs, float fraction, bool invert,
                          int32_t corner);
    static void CutRadialCorners(KestrumEngine::Vector2* points, float cosine, float sine, bool invert, int32_t corner);
    static void EmitQuad(Positions* positions, UVs* uvs, Colours* colours, float x0, float x1, float y0, float y1,
                         float u0, float u1, float t0, float t1, KestrumEngine::Color32 colour);

    int32_t drawMode = static_cast<int32_t>(KitSpriteDrawMode::Whole);
    int32_t fillDirection = static_cast<int32_t>(KitFillSweep::FullTurn);
    float fillFraction = 1.0f;
    bool invertFill = false;
    int32_t mirror = static_cast<int32_t>(KitSpriteMirror::None);
    KestrumEngine::Rect innerUVRect{0.0f, 0.0f, 0.0f, 0.0f};
    KestrumEngine::Rect outerUVRect{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t centerType = static_cast<int32_t>(KitRegionMode::Stretched);
    int32_t leftEdgeType = static_cast<int32_t>(KitRegionMode::Stretched);
    int32_t rightEdgeType = static_cast<int32_t>(KitRegionMode::Stretched);
    int32_t bottomEdgeType = static_cast<int32_t>(KitRegionMode::Stretched);
    int32_t topEdgeType = static_cast<int32_t>(KitRegionMode::Stretched);

protected:
    bool MirroredX() { return (mirror & 1) != 0; }
    bool MirroredY() { return (mirror & 2) != 0; }
    // The border in widget units: left, bottom, right, top.
    KestrumEngine::Vector4 ScaledBorder();
    // Tile size of the inner region in widget units, or (0, 0) without a texture.
    KestrumEngine::Vector2 TileSize();
    // Column and row edges and their UVs, as the nine-slice and per-region fills share them.
    void SliceGrid(KestrumEngine::Vector4 border);

    void FillWhole(Positions* positions, UVs* uvs, Colours* colours);
    void FillNineSlice(Positions* positions, UVs* uvs, Colours* colours);
    void FillRepeat(Positions* positions, UVs* uvs, Colours* colours);
    void FillProgress(Positions* positions, UVs* uvs, Colours* colours);
    void FillPerRegion(Positions* positions, UVs* uvs, Colours* colours);

    static KestrumEngine::Vector2* ScratchPositions();
    static KestrumEngine::Vector2* ScratchUVs();

    float m_GridX[4] = {};
    float m_GridY[4] = {};
    float m_GridU[4] = {};
    float m_GridV[4] = {};
};
